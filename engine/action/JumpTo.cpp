/*
 * Turns a fixed position into the offset that JumpBy::update works with.
 */
#include "engine/action/JumpTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    auto* action = new JumpTo();
    // The offset depends on where the node stands, so it stays zero until the start.
    action->initWithDuration(duration, Point::zero(), height, jumps);
    action->m_endPosition = position;
    action->autorelease();
    return action;
}

JumpTo* JumpTo::clone() const {
    return create(m_duration, m_endPosition, m_height, m_jumps);
}

JumpTo* JumpTo::reverse() const {
    logError("JumpTo: a jump to a position cannot be reversed");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // A node at x = 10 sent to 30 gets an offset of 20. Moves made by others during the jump shift
    // the landing point too.
    m_delta = m_endPosition - target->getPosition();
}

}  // namespace engine
