/*
 * Adds the arc of the hops to a straight move. The start position is shifted on each update by
 * what others moved the node since the last one, and the new position is built from it. JumpTo
 * reuses this and sets the offset when it starts.
 */
#include "engine/action/JumpBy.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Point& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

bool JumpBy::initWithDuration(float duration, const Point& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    if (jumps < 0) {
        logError("JumpBy: %d jumps refused; using 0", jumps);
        jumps = 0;
    }
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return create(m_duration, m_delta, m_height, m_jumps);
}

JumpBy* JumpBy::reverse() const {
    // Just the offset is turned round; the hops still rise by the same height.
    return create(m_duration, -m_delta, m_height, m_jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) {
        return;
    }
    // Each hop is a parabola over its share of the time, zero at both of its ends.
    const float hop = t >= 1.f ? 0.f : std::fmod(t * static_cast<float>(m_jumps), 1.f);
    // The factor 4 makes the top exactly m_height, as 4 * 0.5 * 0.5 = 1. With 2 jumps, t = 0.25
    // gives hop 0.5, the top of the first.
    const float lift = m_height * 4.f * hop * (1.f - hop);
    m_startPosition += m_target->getPosition() - m_previousPosition;
    // The end leaves out the lift, so the node lands on the full offset.
    const Point position = t >= 1.f ? m_startPosition + m_delta
                                    : m_startPosition + Point(m_delta.x * t, m_delta.y * t + lift);
    m_target->setPosition(position);
    m_previousPosition = position;
}

}  // namespace engine
