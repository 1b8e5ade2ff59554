/*
 * Places the node at a start position plus its share of the offset, shifting that start whenever
 * others have moved the node.
 */
#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Point& delta) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}

MoveBy* MoveBy::reverse() const {
    return create(m_duration, -m_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) {
        return;
    }
    // With an offset of 100 from 0, t = 0.5 gives 50. If the node is then pushed to 60, the start
    // becomes 10 and t = 0.6 gives 70.
    m_startPosition += m_target->getPosition() - m_previousPosition;
    const Point position = m_startPosition + m_delta * t;
    m_target->setPosition(position);
    // Remembered so that the action's own step does not count as a move by others.
    m_previousPosition = position;
}

}  // namespace engine
