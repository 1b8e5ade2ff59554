// A timed action: the target's time since the start, divided by the duration, is the progress
// passed to update().
#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    // Time since the start; it may run past the duration by the last step's overshoot.
    double getElapsed() const { return m_elapsed; }

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    double m_elapsed = 0.0;
};

}  // namespace engine
