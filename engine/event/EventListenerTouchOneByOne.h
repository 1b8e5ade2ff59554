// Takes touches one at a time: a listener claims a touch by returning true from its began
// handler, and then receives that touch's moves and its end or cancel.
#pragma once

#include <functional>

#include "engine/event/EventListener.h"

namespace engine {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    // A listener whose handlers are target's onTouchBegan, onTouchMoved, onTouchEnded and
    // onTouchCancelled. The target must outlive the listener's registration.
    template <typename Target>
    static EventListenerTouchOneByOne* createFor(Target* target) {
        EventListenerTouchOneByOne* listener = create();
        listener->onTouchBegan = [target](Touch* touch) { return target->onTouchBegan(touch); };
        listener->onTouchMoved = [target](Touch* touch) { target->onTouchMoved(touch); };
        listener->onTouchEnded = [target](Touch* touch) { target->onTouchEnded(touch); };
        listener->onTouchCancelled = [target](Touch* touch) { target->onTouchCancelled(touch); };
        return listener;
    }

    // A claimed touch is not offered to the listeners after this one.
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    // Without a began handler the listener claims nothing.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool m_swallowTouches = false;
};

}  // namespace engine
