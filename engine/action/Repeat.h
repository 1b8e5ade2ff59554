// Runs an action a number of times in a row; time left over at the end of one round goes to
// the next.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // nullptr with a log line without an action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Repeat() = default;

    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 0;
    unsigned m_roundsDone = 0;
    bool m_innerStarted = false;
};

}  // namespace engine
