/*
 * Keeps time with its own ActionInterval clock and drives the inner action through update() alone,
 * without its step().
 */
#include "engine/action/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        logError("ActionEase: refused a null action");
        return false;
    }
    initWithDuration(action->getDuration());
    m_inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action stops first, while this one still has its target.
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_target) {
        m_inner->update(ease(t));
    }
}

}  // namespace engine
