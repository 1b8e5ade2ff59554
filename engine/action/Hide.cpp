/*
 * Clears the target's visible flag on an update; the earlier visibility is not saved, and the
 * reverse is a plain Show.
 */
#include "engine/action/Hide.h"

#include "engine/action/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (m_target) {
        m_target->setVisible(false);
    }
}

}  // namespace engine
