#include "HomeLayer.h"

#include "AdapterScreen.h"
#include "SceneManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"

HomeLayer* HomeLayer::create() {
    auto* layer = new HomeLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool HomeLayer::init() {
    if (!BaseLayer::init())
        return false;
    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    if (!background) {
        engine::logError("HomeLayer: background %s could not be loaded", kBackgroundPicture);
        return false;
    }
    AdapterScreen::getInstance()->setExactPosition(background, 480, 320, engine::Point(0.5f, 0.5f),
                                                   kBorderNone, kBorderNone);
    addToBackGroundLayer(background, 1);

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](engine::Touch*) { return true; };
    touch->onTouchEnded = [](engine::Touch*) { SceneManager::getInstance()->enterGameScene(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touch, this);
    return true;
}

void HomeLayer::onKeyReleased(int keyCode) {
    if (keyCode != engine::kKeyCodeBack || m_bDialogShowing)
        return;
    engine::Director::getInstance()->end();
}
