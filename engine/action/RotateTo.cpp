/*
 * Fixes the signed turn once at the start; updates then apply their share of it.
 */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->m_endAngle = degrees;
    action->autorelease();
    return action;
}

RotateTo* RotateTo::clone() const {
    return create(m_duration, m_endAngle);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startAngle = target->getRotation();
    // The remainder keeps its sign, and the steps below bring it within -180..180. From 350 to 10
    // it is -340, which becomes 20, so the node ends at 370.
    float turn = std::fmod(m_endAngle - m_startAngle, 360.f);
    if (turn > 180.f) {
        turn -= 360.f;
    } else if (turn < -180.f) {
        turn += 360.f;
    }
    m_turn = turn;
}

void RotateTo::update(float t) {
    if (m_target) {
        m_target->setRotation(m_startAngle + m_turn * t);
    }
}

}  // namespace engine
