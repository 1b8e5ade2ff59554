/*
 * Adds touch input to the canvas node. init registers one listener whose callbacks lead to virtual
 * methods, so a subclass can replace the response. A claimed touch paints only when it ends;
 * moving does nothing. The callbacks hold a plain pointer to the node, so the destructor must take
 * the listener out of the dispatcher.
 */
#include "Classes/Depends/utils/Scribble/ScribbleTouchNode.h"

#include "Classes/AudioHelp.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"

ScribbleTouchNode* ScribbleTouchNode::create(const engine::Size& size) {
    ScribbleTouchNode* node = new ScribbleTouchNode();
    return engine::autoreleaseIf(node, node->init(size));
}

ScribbleTouchNode::~ScribbleTouchNode() {
    // Null when init stopped before it made the listener.
    if (m_Listener) {
        if (engine::EventDispatcher* dispatcher =
                engine::Director::getInstance()->getEventDispatcher()) {
            dispatcher->removeEventListener(m_Listener);
        }
        m_Listener->release();
    }
}

bool ScribbleTouchNode::init(const engine::Size& size) {
    if (!ScribbleNode::init(size)) {
        return false;
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) {
        return false;
    }
    m_Listener = engine::EventListenerTouchOneByOne::create();
    m_Listener->retain();
    m_Listener->setSwallowTouches(true);
    m_Listener->onTouchBegan = [this](engine::Touch* touch) { return touchBegan(touch); };
    m_Listener->onTouchMoved = [this](engine::Touch* touch) { touchMoved(touch); };
    m_Listener->onTouchEnded = [this](engine::Touch* touch) { touchEnded(touch); };
    dispatcher->addEventListenerWithFixedPriority(m_Listener, 1);
    return true;
}

// A touch refused here gets no moved or ended call, so touchEnded needs no check of m_Enabled.
bool ScribbleTouchNode::touchBegan(engine::Touch* /*touch*/) {
    return m_Enabled;
}

void ScribbleTouchNode::touchMoved(engine::Touch* /*touch*/) {}

void ScribbleTouchNode::touchEnded(engine::Touch* touch) {
    AudioHelp::getInstance()->playEffect("eat.mp3");
    paint(touch->getLocation());
}
