// Runs the actions of every node: one list per node, paused and resumed with the node.
//
// Updating is safe against change from inside an action: a call-back may stop actions, run new
// ones (they first step in the next frame) or remove and destroy nodes. A node is kept alive
// while its actions step, and a node whose actions were stopped is not stepped again.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target now; it counts time only while the target is not paused.
    // `paused` is the target's state when it has no actions yet; otherwise it keeps its own.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action, Node* target);
    // Stops the first action with the tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getTargetCount() const { return m_byTarget.size(); }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;
        // Added during an update: steps from the next one on.
        bool fresh = false;
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Slot> slots;
        bool paused = false;
        bool removed = false;
        bool hasEmptySlots = false;
    };

    Element* find(const Node* target) const;
    void stopSlot(Element& element, size_t index);
    void dropElement(Element& element);
    void compact();

    std::vector<std::unique_ptr<Element>> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    bool m_updating = false;
    bool m_needsCompacting = false;
};

}  // namespace engine
