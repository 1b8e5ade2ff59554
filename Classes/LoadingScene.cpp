#include "LoadingScene.h"

#include "AdapterScreen.h"
#include "AudioHelp.h"
#include "SceneManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

LoadingScene* LoadingScene::create() {
    return createScene<LoadingScene>();
}

bool LoadingScene::init() {
    if (!BaseScene::init())
        return false;
    loading();
    return true;
}

void LoadingScene::loading() {
    engine::Layer* layer = engine::Layer::create();
    addChild(layer);
    if (engine::Sprite* picture = engine::Sprite::create("images/ui/android_loading.png")) {
        AdapterScreen::getInstance()->setExactPosition(picture, 480, 320, engine::Point(0.5f, 0.5f),
                                                       kBorderNone, kBorderNone);
        layer->addChild(picture);
    } else {
        engine::logError("LoadingScene: the loading picture could not be shown");
    }
    scheduleOnce(
        [this](float) {
            preLoad();
            callBack();
        },
        kShowSeconds, "loading");
}

void LoadingScene::preLoad() {
    AudioHelp::getInstance()->setAudioVolumeMode(true);
}

void LoadingScene::callBack() {
    SceneManager::getInstance()->enterHomeScene();
}
