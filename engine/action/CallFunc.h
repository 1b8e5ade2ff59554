// Calls a function at its place in a sequence: the way a chain of timed steps starts the next
// part of the work.
#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    // The function gets the node the action runs on.
    static CallFunc* create(std::function<void(Node*)> function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

private:
    CallFunc() = default;

    std::function<void()> m_function;
    std::function<void(Node*)> m_nodeFunction;
};

}  // namespace engine
