/*
 * Does its work through update(1) in the first step, whatever dt is; starting again clears the
 * done flag for another run.
 */
#include "engine/action/ActionInstant.h"

#include "engine/base/Log.h"

namespace engine {

ActionInstant* ActionInstant::reverse() const {
    logError("Action: this action cannot be reversed");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.f);
}

}  // namespace engine
