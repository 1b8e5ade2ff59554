/*
 * Keeps durations from going below zero and supplies the reverse for actions that have none.
 */
#include "engine/action/FiniteTimeAction.h"

#include "engine/base/Log.h"

namespace engine {

void FiniteTimeAction::setDuration(float duration) {
    // Negated so that NaN, which fails every comparison, becomes 0 too.
    if (!(duration >= 0.f)) {
        logError("Action: duration %f is not a length of time; using 0",
                 static_cast<double>(duration));
        duration = 0.f;
    }
    m_duration = duration;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    logError("Action: this action cannot be reversed");
    return nullptr;
}

}  // namespace engine
