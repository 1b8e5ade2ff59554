// The base of touch and key listeners: what kind of events it takes, whether it is enabled,
// and where it sits in the dispatch order (its node, or a fixed priority).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class EventDispatcher;
class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return m_type; }
    // A disabled listener is skipped, as if it were not registered.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Set while a dispatcher holds the listener.
    bool isRegistered() const { return m_dispatcher != nullptr; }
    // The node of a scene-graph listener; nullptr for a fixed-priority one.
    Node* getSceneGraphNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    EventDispatcher* m_dispatcher = nullptr;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    // Registration order, which breaks ties between equal fixed priorities.
    uint64_t m_sequence = 0;
};

}  // namespace engine
