// Fades a node out to full transparency over a duration.
#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A fade in of the same length.
    FadeTo* reverse() const override;

private:
    FadeOut() = default;
};

}  // namespace engine
