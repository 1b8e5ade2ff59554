/*
 * Sets the position outright between the one read at the start and the end, so moves made
 * meanwhile by others are overwritten.
 */
#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->m_endPosition = position;
    action->autorelease();
    return action;
}

MoveTo* MoveTo::clone() const {
    return create(m_duration, m_endPosition);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

void MoveTo::update(float t) {
    if (!m_target) {
        return;
    }
    // At the end the stored position is used as it is, since the sum could miss it by a rounding
    // error.
    m_target->setPosition(t >= 1.f ? m_endPosition
                                   : m_startPosition + (m_endPosition - m_startPosition) * t);
}

}  // namespace engine
