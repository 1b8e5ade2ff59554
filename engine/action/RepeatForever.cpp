/*
 * Passes frame time straight to the inner action and restarts it when a round is done. It has no
 * length of its own, and so derives from Action.
 */
#include "engine/action/RepeatForever.h"

#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logError("RepeatForever: refused a null action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->m_inner = action;
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* reversed = m_inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // The target is tested again each time, as a step may have stopped this action.
    while (m_target && m_inner->isDone()) {
        // Read before the restart begins a new round: a round of 1 second at 1.25 passes on 0.25.
        const double overshoot = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->startWithTarget(m_target);
        // A round without length runs once a frame rather than endlessly within one.
        if (m_inner->getDuration() <= 0.f) {
            return;
        }
        m_inner->step(static_cast<float>(overshoot));
    }
}

void RepeatForever::stop() {
    // Lets the inner action put back what it changed, as Blink does.
    m_inner->stop();
    Action::stop();
}

}  // namespace engine
