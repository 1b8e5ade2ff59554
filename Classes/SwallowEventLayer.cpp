/*
 * Claims each touch that reaches it and swallows it, so listeners behind this layer in the scene
 * graph do not get it.
 */
#include "Classes/SwallowEventLayer.h"

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"

SwallowEventLayer* SwallowEventLayer::create() {
    SwallowEventLayer* layer = new SwallowEventLayer();
    return engine::autoreleaseIf(layer, layer->init());
}

bool SwallowEventLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; swallowing applies only to claimed touches.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchMoved = [](engine::Touch*) {};
    listener->onTouchEnded = [](engine::Touch*) {};
    // Tied to this layer, so its place in the scene graph decides its turn.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}
