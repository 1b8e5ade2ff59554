/*
 * Accumulates time in double and hands it to update() as progress; each start resets the clock.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

ActionInterval* ActionInterval::reverse() const {
    logError("Action: this action cannot be reversed");
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    m_elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // A duration of zero counts as finished instead of dividing by zero. With a duration of 2, 0.5
    // elapsed gives 0.25 and 2.1 is clamped to 1.
    const double progress = m_duration > 0.f ? m_elapsed / m_duration : 1.0;
    update(static_cast<float>(std::clamp(progress, 0.0, 1.0)));
}

bool ActionInterval::isDone() const {
    return m_elapsed >= m_duration;
}

}  // namespace engine
