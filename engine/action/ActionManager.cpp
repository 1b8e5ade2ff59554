/*
 * Keeps one live element per target, owned by m_elements and found through m_byTarget. update()
 * walks elements and slots by index, and while m_updating is set, removals only empty slots or
 * mark elements, so nothing shifts under the loops. compact() does the real erasing once the loops
 * are over. Actions leave the lists before their stop() runs, since stop() may call back into the
 * manager.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager: refused an action without %s", action ? "a node" : "an action");
        return;
    }
    // An action has room for one target, so a second start would overwrite the first; clone()
    // makes a copy for another node.
    if (action->getTarget()) {
        logError("ActionManager: refused an action that is already running on a node");
        return;
    }
    Element* element = find(target);
    if (!element) {
        // Each element is allocated on its own, so the pointers in m_byTarget and in update() stay
        // valid when the vector grows.
        m_elements.push_back(std::make_unique<Element>());
        element = m_elements.back().get();
        element->target = target;
        element->paused = paused;
        m_byTarget.emplace(target, element);
    }
    element->slots.push_back(Slot{RefPtr<Action>(action), m_updating});
    if (m_updating) {
        m_needsCompacting = true;
    }
    action->startWithTarget(target);
}

void ActionManager::stopSlot(Element& element, size_t index) {
    // Out of the list before stop(), so that whatever stop() sets off finds the list settled.
    RefPtr<Action> action = std::move(element.slots[index].action);
    element.slots[index].action = nullptr;
    // During an update the slot is only emptied. Erasing it would move the later actions down by
    // one, and the loop would skip the next of them.
    if (m_updating) {
        element.hasEmptySlots = true;
        m_needsCompacting = true;
    } else {
        element.slots.erase(element.slots.begin() + static_cast<std::ptrdiff_t>(index));
        if (element.slots.empty()) {
            // This destroys the element, so from here on only the local action may be used.
            dropElement(element);
        }
    }
    if (action) {
        action->stop();
    }
}

void ActionManager::dropElement(Element& element) {
    // The entry goes at once even during an update, so a new action for the same node gets a new
    // element instead of joining the one marked as removed.
    m_byTarget.erase(element.target);
    element.removed = true;
    if (m_updating) {
        m_needsCompacting = true;
        return;
    }
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [&](const auto& e) { return e.get() == &element; }),
                     m_elements.end());
}

void ActionManager::removeAllActions() {
    // The targets are copied because each removal may erase from m_elements. If one action's
    // stop() clears another target in the list, the lookup for that target finds nothing and
    // returns.
    std::vector<Node*> targets;
    targets.reserve(m_byTarget.size());
    for (const auto& element : m_elements) {
        if (!element->removed) {
            targets.push_back(element->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    m_byTarget.erase(target);
    element->removed = true;
    // These references keep the actions alive until they are stopped, after the element that held
    // them may have been destroyed.
    std::vector<RefPtr<Action>> actions;
    actions.reserve(element->slots.size());
    for (Slot& slot : element->slots) {
        if (slot.action) {
            actions.push_back(std::move(slot.action));
            slot.action = nullptr;
        }
    }
    if (m_updating) {
        m_needsCompacting = true;
    } else {
        dropElement(*element);
    }
    // Stopped after the element is gone, so that whatever stop() does cannot reach it.
    for (auto& action : actions) {
        action->stop();
    }
}

void ActionManager::removeAction(Action* action, Node* target) {
    Element* element = find(target);
    if (!element || !action) {
        return;
    }
    for (size_t i = 0; i < element->slots.size(); ++i) {
        if (element->slots[i].action.get() == action) {
            stopSlot(*element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->slots.size(); ++i) {
        // The slot is null when its action was stopped earlier in the current update.
        const auto& action = element->slots[i].action;
        if (action && action->getTag() == tag) {
            stopSlot(*element, i);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) {
        return nullptr;
    }
    for (const Slot& slot : element->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            return slot.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) {
        return 0;
    }
    // Actions added during the current update count although they have not stepped yet; emptied
    // slots do not.
    return static_cast<size_t>(std::count_if(element->slots.begin(), element->slots.end(),
                                             [](const Slot& slot) { return slot.action; }));
}

void ActionManager::pauseTarget(Node* target) {
    // A node without actions has no element to mark; the paused argument of addAction() brings its
    // state in with the first action.
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Elements added by call-backs land past this count and wait for the next update; none are
    // erased before compact(), so the indexes hold.
    const size_t elementCount = m_elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = m_elements[e].get();
        if (element->removed || element->paused) {
            continue;
        }
        // Keeps the node alive while its actions run, even if a call-back removes it.
        RefPtr<Node> target(element->target);
        const size_t slotCount = element->slots.size();
        for (size_t i = 0; i < slotCount; ++i) {
            // Checked again for each slot, because the previous action may have stopped or paused
            // this very node.
            if (element->removed || element->paused) {
                break;
            }
            Slot& slot = element->slots[i];
            if (!slot.action || slot.fresh) {
                continue;
            }
            // The local reference keeps the action alive if a call-back stops it during its own
            // step. After step() the slot reference must not be used, since an added action may
            // have moved the slots.
            RefPtr<Action> action = slot.action;
            action->step(dt);
            if (element->removed) {
                break;
            }
            // The slot may have been emptied by a call-back; look it up again.
            if (element->slots[i].action == action.get() && action->isDone()) {
                stopSlot(*element, i);
            }
        }
    }
    m_updating = false;
    if (m_needsCompacting || m_elements.size() != elementCount) {
        compact();
    }
}

void ActionManager::compact() {
    for (auto& element : m_elements) {
        if (element->removed) {
            continue;
        }
        auto& slots = element->slots;
        if (element->hasEmptySlots) {
            slots.erase(std::remove_if(slots.begin(), slots.end(),
                                       [](const Slot& slot) { return !slot.action; }),
                        slots.end());
            element->hasEmptySlots = false;
        }
        // Cleared only after the loops, so actions added during this update take their first step
        // in the next.
        for (Slot& slot : slots) {
            slot.fresh = false;
        }
        if (slots.empty()) {
            // Removed elements were skipped above, so this entry belongs to this element and not
            // to a newer one for the same node.
            m_byTarget.erase(element->target);
            element->removed = true;
        }
    }
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [](const auto& element) { return element->removed; }),
                     m_elements.end());
    m_needsCompacting = false;
}

}  // namespace engine
