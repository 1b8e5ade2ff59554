/*
 * Holds a function of one of two kinds and calls the one that is set on an update.
 */
#include "engine/action/CallFunc.h"

#include "engine/base/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->m_function = std::move(function);
    action->autorelease();
    return action;
}

CallFunc* CallFunc::create(std::function<void(Node*)> function) {
    auto* action = new CallFunc();
    action->m_nodeFunction = std::move(function);
    action->autorelease();
    return action;
}

// Both are copied since the kind in use is not recorded; state captured by value is copied with
// them.
CallFunc* CallFunc::clone() const {
    auto* action = new CallFunc();
    action->m_function = m_function;
    action->m_nodeFunction = m_nodeFunction;
    action->autorelease();
    return action;
}

// A call has no opposite, so the reverse calls the same function.
CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float) {
    // The function may stop this action and drop the last other reference to it.
    RefPtr<CallFunc> hold(this);
    Node* target = m_target;
    // An action made from an empty function does nothing here, where calling it would throw.
    if (m_function) {
        m_function();
    } else if (m_nodeFunction) {
        m_nodeFunction(target);
    }
}

}  // namespace engine
