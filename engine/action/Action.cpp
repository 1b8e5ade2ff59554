/*
 * Supplies the defaults of a one-step action, which holds its target from startWithTarget() until
 * stop() and is done at once.
 */
#include "engine/action/Action.h"

#include "engine/base/Log.h"

namespace engine {

Action::~Action() = default;

Action* Action::reverse() const {
    logError("Action: this action cannot be reversed");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

}  // namespace engine
