// Removes the node from its parent, with clean-up, at its place in a sequence.
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    RemoveSelf() = default;
};

}  // namespace engine
