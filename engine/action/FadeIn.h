// Fades a node in to full opacity over a duration.
#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A fade out of the same length.
    FadeTo* reverse() const override;

private:
    FadeIn() = default;
};

}  // namespace engine
