/*
 * Sets the rotation from the angle read at the start, so turns made meanwhile by others are
 * overwritten.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_angle = degrees;
    action->autorelease();
    return action;
}

RotateBy* RotateBy::clone() const {
    return create(m_duration, m_angle);
}

RotateBy* RotateBy::reverse() const {
    return create(m_duration, -m_angle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startAngle = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) {
        // The angle is not wrapped: 350 turned by 20 ends at 370, and 720 makes two full turns.
        m_target->setRotation(m_startAngle + m_angle * t);
    }
}

}  // namespace engine
