/*
 * Fills a placeholder stage with one picture and two ways out. A tap pops this scene only, while
 * the back key replaces the whole stack with a new home scene.
 */
#include "StandInLayer.h"

#include "AdapterScreen.h"
#include "SceneManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"

bool StandInLayer::initUI() {
    engine::Sprite* background = engine::Sprite::create(m_picture);
    // Leaving here means no touch listener is registered for a layer without its picture.
    if (!background) {
        engine::logError("%s: background %s could not be loaded", m_owner, m_picture);
        return false;
    }
    AdapterScreen::getInstance()->setExactPosition(background, 480, 320, engine::Point(0.5f, 0.5f),
                                                   kBorderNone, kBorderNone);
    addToBackGroundLayer(background, 1);

    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without that onTouchEnded would not be called for it.
    touch->onTouchBegan = [](engine::Touch*) { return true; };
    touch->onTouchEnded = [](engine::Touch*) { SceneManager::getInstance()->popScene(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touch, this);
    return true;
}

void StandInLayer::onKeyReleased(int keyCode) {
    // While m_bDialogShowing is set the back key does nothing here.
    if (keyCode != engine::kKeyCodeBack || m_bDialogShowing)
        return;
    SceneManager::getInstance()->popToRootScene();
}
