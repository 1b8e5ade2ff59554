#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    auto* action = new RemoveSelf();
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::update(float) {
    // Clean-up stops this action too, so the target is read first.
    if (Node* target = m_target) {
        target->removeFromParentAndCleanup(true);
    }
}

}  // namespace engine
