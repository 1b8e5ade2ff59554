/*
 * Keeps registered listeners in two places, a hash table by node for scene-graph listeners and a
 * priority-sorted vector for fixed ones, and delivers touches and keys to them. Each event first
 * snapshots its listeners as raw pointers in asking order, then calls them one by one, rechecking
 * each just before its turn. A touch that some listener claims is recorded under its id, and its
 * later phases go to those claimants alone. Handlers may change the registrations at will, because
 * a DispatchScope keeps removed listeners alive until the outermost dispatch ends. Every removal
 * path takes the listener out of its container first and then calls forget.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Log.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

using TouchListenerList = std::vector<RefPtr<EventListenerTouchOneByOne>>;
using ListenerList = std::vector<RefPtr<EventListener>>;

// Listeners by node, in an open-addressing table: a touch looks up every node of the running
// scene, so lookups must be cheap.
class ListenersByNode {
public:
    ListenerList* find(const Node* node) {
        // An empty table may have no slots, and then neither mask() nor home() gives a usable
        // result. Otherwise the loop must end, since insert keeps at least half the slots free.
        if (m_size == 0)
            return nullptr;
        for (size_t i = home(node);; i = (i + 1) & mask()) {
            Slot& slot = m_slots[i];
            if (slot.node == node)
                return &slot.listeners;
            if (!slot.node)
                return nullptr;
        }
    }

    // Creates an empty list for a new node. The reference holds only until the next insert or
    // take, either of which may move slots.
    ListenerList& insert(Node* node) {
        // Keeps the table at most half full: with 16 slots, the ninth entry gives 18 > 16 and
        // doubles the table first. The first insert finds no slots and always grows.
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        size_t i = home(node);
        while (m_slots[i].node && m_slots[i].node != node)
            i = (i + 1) & mask();
        if (!m_slots[i].node) {
            m_slots[i].node = node;
            ++m_size;
        }
        return m_slots[i].listeners;
    }

    // Removes the node's entry and hands back its listeners.
    ListenerList take(const Node* node) {
        if (m_size == 0)
            return {};
        size_t i = home(node);
        while (m_slots[i].node != node) {
            if (!m_slots[i].node)
                return {};
            i = (i + 1) & mask();
        }
        ListenerList taken = std::move(m_slots[i].listeners);
        m_slots[i] = Slot();
        --m_size;
        // Shifts later entries of the probe run back so that lookups never stop early.
        for (size_t j = (i + 1) & mask(); m_slots[j].node; j = (j + 1) & mask()) {
            // An entry may stay only if its home lies cyclically after the hole i and no later
            // than j. With the hole at 3, an entry in slot 4 whose home is 3 moves back, because a
            // lookup starting at 3 would stop at the hole; one in slot 5 with home 5 stays. The
            // second form handles runs that wrap past the last slot.
            const size_t wanted = home(m_slots[j].node);
            const bool staysPut =
                i <= j ? (i < wanted && wanted <= j) : (i < wanted || wanted <= j);
            if (staysPut)
                continue;
            m_slots[i] = std::move(m_slots[j]);
            m_slots[j] = Slot();
            i = j;
        }
        return taken;
    }

    // Across nodes the listeners come out in slot order, which means nothing. Resetting m_bits
    // makes the next insert start again from 16 slots.
    ListenerList takeAll() {
        ListenerList taken;
        for (Slot& slot : m_slots) {
            for (RefPtr<EventListener>& listener : slot.listeners) {
                taken.push_back(std::move(listener));
            }
        }
        m_slots.clear();
        m_size = 0;
        m_bits = 0;
        return taken;
    }

private:
    struct Slot {
        Node* node = nullptr;
        ListenerList listeners;
    };

    size_t mask() const { return m_slots.size() - 1; }
    // Takes the top m_bits bits of the product, so 4 bits give a slot in 0..15. m_bits must not be
    // 0, as shifting a 64-bit value by 64 is undefined; callers rule that out first.
    size_t home(const Node* node) const {
        const uint64_t hash =
            static_cast<uint64_t>(reinterpret_cast<uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(hash >> (64 - m_bits));
    }
    // The slot count stays a power of two, which mask() depends on. Homes change with m_bits, so
    // every entry is inserted afresh instead of being copied across.
    void grow() {
        std::vector<Slot> old = std::move(m_slots);
        m_bits = m_bits ? m_bits + 1 : 4;
        m_slots = std::vector<Slot>(size_t{1} << m_bits);
        m_size = 0;
        for (Slot& slot : old) {
            if (slot.node)
                insert(slot.node) = std::move(slot.listeners);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
    unsigned m_bits = 0;
};

struct ClaimedTouch {
    RefPtr<Touch> touch;
    TouchListenerList claimants;
};

// Registration is tested first: forget clears the node, so a removed listener would otherwise pass
// for a fixed-priority one, which needs no running node.
bool isDeliverable(const EventListener* listener) {
    if (!listener->isRegistered() || !listener->isEnabled())
        return false;
    const Node* node = listener->getSceneGraphNode();
    return node == nullptr || node->isRunning();
}

}  // namespace

struct EventDispatcher::Impl {
    ListenersByNode byNode;
    // Sorted by priority; equal priorities keep their order of registration.
    std::vector<RefPtr<EventListener>> fixed;
    // Scene-graph listeners per type, indexed by slot(). A zero lets an event skip the walk over
    // the whole scene.
    size_t sceneGraphCount[2] = {0, 0};
    size_t count = 0;
    uint64_t nextSequence = 1;
    // Claimed touches by finger id. An entry whose claimants have all been removed stays until the
    // finger ends or its id begins again.
    std::unordered_map<int, ClaimedTouch> touches;
    // The listeners of nodes in drawing order; reused between events, filled and read before
    // any handler runs.
    std::vector<const ListenerList*> drawingOrder;
    // Dispatches in progress. Meanwhile removed listeners wait here, so that the raw lists being
    // dispatched to never point at a deleted listener.
    int dispatchDepth = 0;
    ListenerList removedDuringDispatch;

    static size_t slot(EventListener::Type type) {
        return type == EventListener::Type::TouchOneByOne ? 0 : 1;
    }

    // Visits children with negative z order, then the node, then the other children. This relies
    // on getChildren() being sorted by z order, because the first loop stops at the first child
    // that is not negative.
    void collectInDrawingOrder(Node* node) {
        const std::vector<Node*>& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
            collectInDrawingOrder(children[i]);
        }
        if (const ListenerList* listeners = byNode.find(node))
            drawingOrder.push_back(listeners);
        for (; i < children.size(); ++i)
            collectInDrawingOrder(children[i]);
    }

    // Fills out with the listeners of one type in asking order. The type test is what makes the
    // static_cast valid, so Listener must be the class that carries that type.
    template <typename Listener>
    void listenersInOrder(EventListener::Type type, std::vector<Listener*>& out) {
        out.reserve(count);
        auto firstPositive = std::find_if(fixed.begin(), fixed.end(), [](const auto& listener) {
            return listener->getFixedPriority() > 0;
        });
        for (auto it = fixed.begin(); it != firstPositive; ++it) {
            if ((*it)->getType() == type)
                out.emplace_back(static_cast<Listener*>(it->get()));
        }
        Scene* scene = Director::getInstance()->getRunningScene();
        if (sceneGraphCount[slot(type)] > 0 && scene) {
            drawingOrder.clear();
            collectInDrawingOrder(scene);
            // Drawn last means front-most, so nodes are read backwards, while the listeners of one
            // node keep the order they were added in.
            for (auto node = drawingOrder.rbegin(); node != drawingOrder.rend(); ++node) {
                for (const RefPtr<EventListener>& listener : **node) {
                    if (listener->getType() == type) {
                        out.emplace_back(static_cast<Listener*>(listener.get()));
                    }
                }
            }
        }
        for (auto it = firstPositive; it != fixed.end(); ++it) {
            if ((*it)->getType() == type)
                out.emplace_back(static_cast<Listener*>(it->get()));
        }
    }
};

EventDispatcher::EventDispatcher() : m_impl(new Impl) {}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    delete m_impl;
}

// Marks a dispatch in progress; the outermost one lets go of the listeners removed meanwhile.
class EventDispatcher::DispatchScope {
public:
    explicit DispatchScope(Impl* impl) : m_impl(impl) { ++m_impl->dispatchDepth; }
    ~DispatchScope() {
        if (--m_impl->dispatchDepth > 0)
            return;
        // The list is emptied by the swap before any listener is released, since a listener's
        // destructor can destroy captured objects that call back into the dispatcher.
        ListenerList removed;
        removed.swap(m_impl->removedDuringDispatch);
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    Impl* m_impl;
};

// Must succeed before a caller writes the listener's node or priority. Overwriting those on a
// listener already registered would make its removal search the wrong container.
bool EventDispatcher::admit(EventListener* listener) {
    if (!listener)
        return false;
    if (listener->isRegistered()) {
        logWarn("EventDispatcher: listener %p is already registered", static_cast<void*>(listener));
        return false;
    }
    listener->m_dispatcher = this;
    listener->m_sequence = m_impl->nextSequence++;
    ++m_impl->count;
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        logWarn("EventDispatcher: a scene-graph listener needs a node");
        return;
    }
    if (!listener)
        logWarn("EventDispatcher: no listener to add");
    if (!admit(listener))
        return;
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    m_impl->byNode.insert(node).emplace_back(listener);
    ++m_impl->sceneGraphCount[Impl::slot(listener->getType())];
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (fixedPriority == 0) {
        logWarn("EventDispatcher: fixed priority 0 belongs to the scene graph");
        return;
    }
    if (!listener)
        logWarn("EventDispatcher: no listener to add");
    if (!admit(listener))
        return;
    listener->m_node = nullptr;
    listener->m_fixedPriority = fixedPriority;
    // Finds the first entry with a higher priority, so equal ones stay in order of registration:
    // adding 2 to -5, 2, 2, 7 puts it just before the 7.
    auto position = std::upper_bound(m_impl->fixed.begin(), m_impl->fixed.end(), fixedPriority,
                                     [](int priority, const RefPtr<EventListener>& other) {
                                         return priority < other->getFixedPriority();
                                     });
    m_impl->fixed.emplace(position, listener);
}

// Does the bookkeeping for a listener already taken out of its container. The node is read before
// it is cleared, as it tells whether sceneGraphCount must drop. The node is only compared with
// null, so it may be in the middle of its destruction.
void EventDispatcher::forget(RefPtr<EventListener> listener) {
    if (listener->getSceneGraphNode()) {
        --m_impl->sceneGraphCount[Impl::slot(listener->getType())];
    }
    --m_impl->count;
    listener->m_dispatcher = nullptr;
    listener->m_node = nullptr;
    if (listener->getType() == EventListener::Type::TouchOneByOne) {
        for (auto& [id, claimed] : m_impl->touches) {
            TouchListenerList& claimants = claimed.claimants;
            claimants.erase(std::remove_if(claimants.begin(), claimants.end(),
                                           [&listener](const auto& claimant) {
                                               return claimant.get() == listener.get();
                                           }),
                            claimants.end());
        }
    }
    // A running dispatch may still hold this listener as a raw pointer. Outside a dispatch, this
    // reference simply goes when the function returns.
    if (m_impl->dispatchDepth > 0)
        m_impl->removedDuringDispatch.push_back(std::move(listener));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || listener->m_dispatcher != this)
        return;
    // Erasing the container's reference could otherwise delete the listener before forget has used
    // it.
    RefPtr<EventListener> keep(listener);
    if (Node* node = listener->getSceneGraphNode()) {
        if (ListenerList* listeners = m_impl->byNode.find(node)) {
            listeners->erase(std::remove(listeners->begin(), listeners->end(), listener),
                             listeners->end());
            // Drops the empty entry, so that the table holds only nodes with listeners and no key
            // outlives its node.
            if (listeners->empty())
                m_impl->byNode.take(node);
        }
    } else {
        ListenerList& fixed = m_impl->fixed;
        fixed.erase(std::remove(fixed.begin(), fixed.end(), listener), fixed.end());
    }
    forget(std::move(keep));
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (RefPtr<EventListener>& listener : m_impl->byNode.take(node))
        forget(std::move(listener));
}

void EventDispatcher::removeAllEventListeners() {
    ListenerList removed = m_impl->byNode.takeAll();
    for (RefPtr<EventListener>& listener : m_impl->fixed)
        removed.push_back(std::move(listener));
    m_impl->fixed.clear();
    for (RefPtr<EventListener>& listener : removed)
        forget(std::move(listener));
    m_impl->touches.clear();
}

size_t EventDispatcher::getListenerCount() const {
    return m_impl->count;
}

bool EventDispatcher::acceptsInput() const {
    return m_enabled && !Director::getInstance()->isSceneTransitioning();
}

// Without a view, the design point also serves as the view location.
void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Point& designLocation) {
    const View* view = Director::getInstance()->getOpenGLView();
    dispatchTouch(phase, id, designLocation,
                  view ? view->convertToFrame(designLocation) : designLocation);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Point& designLocation,
                                    const Point& viewLocation) {
    if (!acceptsInput()) {
        // The claim ends with the finger, even when nobody may hear of it.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            m_impl->touches.erase(id);
        }
        return;
    }
    // Must be in place before handlers run, because beginTouch walks raw pointers to listeners
    // that a handler may remove.
    DispatchScope scope(m_impl);
    if (phase == TouchPhase::Began) {
        beginTouch(id, designLocation, viewLocation);
    } else {
        continueTouch(phase, id, designLocation, viewLocation);
    }
}

void EventDispatcher::beginTouch(int id, const Point& designLocation, const Point& viewLocation) {
    // Both locations passed on are references into the old Touch. They stay valid because
    // continueTouch retains the touch before erasing its entry. The cancel repeats the last
    // position, so its delta is zero.
    auto stale = m_impl->touches.find(id);
    if (stale != m_impl->touches.end()) {
        // The finger's previous touch never ended (its end was dropped): cancel it first.
        continueTouch(TouchPhase::Cancelled, id, stale->second.touch->getLocation(),
                      stale->second.touch->getLocationInView());
    }
    RefPtr<Touch> touch(Touch::create(id, designLocation, viewLocation));
    std::vector<EventListenerTouchOneByOne*> candidates;
    m_impl->listenersInOrder(EventListener::Type::TouchOneByOne, candidates);
    TouchListenerList claimants;
    for (EventListenerTouchOneByOne* listener : candidates) {
        if (!isDeliverable(listener) || !listener->onTouchBegan)
            continue;
        RefPtr<Node> holdNode(listener->getSceneGraphNode());
        // A copy, so a handler may replace itself while it runs.
        const std::function<bool(Touch*)> handler = listener->onTouchBegan;
        // A listener that removes itself in its handler gets no claim even if it returns true, and
        // its swallow flag then does not stop the loop.
        if (!handler(touch.get()) || !listener->isRegistered())
            continue;
        claimants.emplace_back(listener);
        if (listener->isSwallowTouches())
            break;
    }
    // Recorded only when claimed, so later phases of an unclaimed touch find no entry and are
    // dropped. A claimant removed by a later handler may still be in this list; continueTouch
    // skips it.
    if (!claimants.empty())
        m_impl->touches[id] = ClaimedTouch{touch, std::move(claimants)};
}

void EventDispatcher::continueTouch(TouchPhase phase, int id, const Point& designLocation,
                                    const Point& viewLocation) {
    auto found = m_impl->touches.find(id);
    if (found == m_impl->touches.end())
        return;
    RefPtr<Touch> touch = found->second.touch;
    // A copy, because handlers can remove listeners or clear the touch table during the loop. For
    // the same reason a finished touch leaves the table before its handlers run, which leaves the
    // id free for a new touch.
    const TouchListenerList claimants = found->second.claimants;
    touch->moveTo(designLocation, viewLocation);
    if (phase != TouchPhase::Moved)
        m_impl->touches.erase(found);
    for (const RefPtr<EventListenerTouchOneByOne>& listener : claimants) {
        // A claimant that is disabled or whose node has stopped running misses this phase, even
        // when it is the end or the cancel.
        if (!isDeliverable(listener.get()))
            continue;
        std::function<void(Touch*)> handler;
        switch (phase) {
            case TouchPhase::Moved:
                handler = listener->onTouchMoved;
                break;
            case TouchPhase::Ended:
                handler = listener->onTouchEnded;
                break;
            default:
                handler = listener->onTouchCancelled;
                break;
        }
        if (!handler)
            continue;
        // Keeps the node alive until its handler returns, even if the handler drops the last other
        // reference to it. It is null for a fixed-priority listener.
        RefPtr<Node> holdNode(listener->getSceneGraphNode());
        handler(touch.get());
    }
}

void EventDispatcher::dispatchKeyPressed(int keyCode) {
    dispatchKey(true, keyCode);
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
    dispatchKey(false, keyCode);
}

// Keys have no claims and no swallowing: every deliverable listener is offered the press and,
// separately, the release. A release can therefore reach a listener that never heard the press,
// for instance one added in between.
void EventDispatcher::dispatchKey(bool pressed, int keyCode) {
    if (!acceptsInput())
        return;
    DispatchScope scope(m_impl);
    std::vector<EventListenerKeyboard*> candidates;
    m_impl->listenersInOrder(EventListener::Type::Keyboard, candidates);
    for (EventListenerKeyboard* listener : candidates) {
        if (!isDeliverable(listener))
            continue;
        const std::function<void(int)> handler =
            pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler)
            continue;
        RefPtr<Node> holdNode(listener->getSceneGraphNode());
        handler(keyCode);
    }
}

}  // namespace engine
