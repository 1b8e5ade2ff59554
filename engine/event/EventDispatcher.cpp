// Placeholder until the dispatcher lands: accepts listeners and routes nothing.
#include "engine/event/EventDispatcher.h"

namespace engine {

struct EventDispatcher::Impl {};

EventDispatcher::EventDispatcher() : m_impl(new Impl) {}
EventDispatcher::~EventDispatcher() { delete m_impl; }
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener*, Node*) {}
void EventDispatcher::addEventListenerWithFixedPriority(EventListener*, int) {}
void EventDispatcher::removeEventListener(EventListener*) {}
void EventDispatcher::removeEventListenersForTarget(Node*) {}
void EventDispatcher::removeAllEventListeners() {}
size_t EventDispatcher::getListenerCount() const { return 0; }
void EventDispatcher::dispatchTouch(TouchPhase, int, const Point&, const Point&) {}
void EventDispatcher::dispatchTouch(TouchPhase, int, const Point&) {}
void EventDispatcher::dispatchKeyPressed(int) {}
void EventDispatcher::dispatchKeyReleased(int) {}

}  // namespace engine
