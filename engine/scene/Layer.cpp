/*
 * Sizes a node to the window and ties a keyboard listener to it. m_keypadEnabled records what was
 * asked for, while the listener's own state tells whether it is registered now. The two can differ
 * after clean-up, and both setKeypadEnabled() and onEnter() bring them back together.
 */
#include "engine/scene/Layer.h"

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"

namespace engine {

Layer::Layer() = default;
// Defined here, where EventListenerKeyboard is a complete type; the header only declares it, and
// the RefPtr member is destroyed here.
Layer::~Layer() = default;

Layer* Layer::create() {
    auto* layer = new Layer();
    return autoreleaseIf(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    fillWindow();
    return true;
}

void Layer::setKeypadEnabled(bool enabled) {
    // Comparing the flag alone would be wrong: after clean-up it is still true with no listener
    // registered, and enabling again must register one.
    if (enabled == m_keypadEnabled && enabled == isKeypadListenerRegistered()) {
        return;
    }
    m_keypadEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (m_keypadListener) {
        // The old listener goes before a new one is made, so one release is not reported twice.
        dispatcher->removeEventListener(m_keypadListener.get());
        m_keypadListener = nullptr;
    }
    if (enabled) {
        registerKeypadListener();
    }
}

void Layer::registerKeypadListener() {
    m_keypadListener = EventListenerKeyboard::create();
    // The listener goes with the node (clean-up and destruction remove it), so `this` is valid
    // whenever it is called.
    m_keypadListener->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_keypadListener.get(), this);
}

bool Layer::isKeypadListenerRegistered() const {
    return m_keypadListener && m_keypadListener->isRegistered();
}

void Layer::onEnter() {
    Node::onEnter();
    if (m_keypadEnabled && !isKeypadListenerRegistered()) {
        registerKeypadListener();
    }
}

// Does nothing by default; subclasses override it.
void Layer::onKeyReleased(int) {}

}  // namespace engine
