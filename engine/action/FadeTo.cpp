/*
 * Changes opacity in a straight line from the value read at the start to the end value.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    m_endOpacity = opacity;
    return true;
}

// The start opacity is not passed on; the copy reads its own when it starts.
FadeTo* FadeTo::clone() const {
    return create(m_duration, m_endOpacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) {
        return;
    }
    const float opacity = m_startOpacity + (static_cast<float>(m_endOpacity) - m_startOpacity) * t;
    // From 255 to 0, t = 0.25 gives 191.25, set as 191. Rounding also lets a result just under the
    // end value land on it.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(opacity)));
}

}  // namespace engine
