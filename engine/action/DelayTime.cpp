/*
 * Builds actions that carry just a duration; a pause is the same backwards, so the reverse is
 * another pause.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return create(m_duration);
}

DelayTime* DelayTime::reverse() const {
    return create(m_duration);
}

}  // namespace engine
