// Runs a timed action over and over until it is stopped. The overshoot of each round is carried
// into the next, so rounds do not drift against the clock.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class RepeatForever : public Action {
public:
    // nullptr with a log line without an action.
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RepeatForever() = default;

    RefPtr<ActionInterval> m_inner;
};

}  // namespace engine
