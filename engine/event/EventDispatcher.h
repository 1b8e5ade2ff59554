// Routes touches and key presses to listeners, by scene-graph order or fixed priority.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventListener.h"

namespace engine {

class Node;

// The Android back key and Escape both arrive as this key code.
inline constexpr int kKeyCodeBack = 6;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Order of asking: fixed priorities below zero (lowest first), then scene-graph listeners of
// the running scene, front-most node in drawing order first (listeners of one node in the order
// they were added), then fixed priorities above zero. Every registered listener is retained.
// Listeners may be added or removed, and nodes destroyed, from inside a handler: each event goes
// to the listeners registered when it arrived that are still registered when their turn comes.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener receives events only while its node is running; the front-most node in
    // drawing order is asked first.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Negative priorities are asked before the scene graph, positive ones after; lower first.
    // Zero belongs to the scene graph and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    // Called when a node is cleaned up or destroyed; the node is not touched.
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t getListenerCount() const;

    // While disabled (during scene transitions) every event is dropped.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Injection, in design points (origin bottom-left) with the location in view pixels.
    void dispatchTouch(TouchPhase phase, int id, const Point& designLocation,
                       const Point& viewLocation);
    // Injection in design points only; the view location is derived from the director's view.
    void dispatchTouch(TouchPhase phase, int id, const Point& designLocation);
    void dispatchKeyPressed(int keyCode);
    void dispatchKeyReleased(int keyCode);

private:
    struct Impl;
    class DispatchScope;
    bool admit(EventListener* listener);
    bool acceptsInput() const;
    void beginTouch(int id, const Point& designLocation, const Point& viewLocation);
    void continueTouch(TouchPhase phase, int id, const Point& designLocation,
                       const Point& viewLocation);
    void dispatchKey(bool pressed, int keyCode);
    void forget(RefPtr<EventListener> listener);

    Impl* m_impl = nullptr;
    bool m_enabled = true;
};

}  // namespace engine
