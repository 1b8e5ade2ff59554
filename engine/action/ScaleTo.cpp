/*
 * Moves the x and y scales, each in a straight line, from the values read at the start to the end
 * values. ScaleBy shares the update and replaces the end values when it starts.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    m_endScaleX = scaleX;
    m_endScaleY = scaleY;
    return true;
}

// The start scales are not passed on; the copy reads its own when it starts.
ScaleTo* ScaleTo::clone() const {
    return create(m_duration, m_endScaleX, m_endScaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) {
        return;
    }
    // Sets the end values themselves, which the sum below could miss by a rounding error.
    if (t >= 1.f) {
        m_target->setScale(m_endScaleX, m_endScaleY);
        return;
    }
    // From 1 to 3, t = 0.25 gives 1.5.
    m_target->setScale(m_startScaleX + (m_endScaleX - m_startScaleX) * t,
                       m_startScaleY + (m_endScaleY - m_startScaleY) * t);
}

}  // namespace engine
