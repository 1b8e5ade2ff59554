// Runs actions one after another. Time left over when one ends goes to the next, so a chain
// ends after the sum of its durations whatever the frame rate, and instant actions happen at
// their exact place in the chain.
#pragma once

#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries are left out with a log line.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More*... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }

    Sequence* clone() const override;
    // The reverses in the opposite order; none if one of them has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Sequence() = default;

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // When each action ends, from the start of the sequence.
    std::vector<double> m_ends;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

}  // namespace engine
