#include "Classes/LoadingScene.h"

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/SceneManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr const char* kLoadingPicture = "images/ui/android_loading.png";
}

LoadingScene* LoadingScene::create() {
    return createScene<LoadingScene>();
}

bool LoadingScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    loading();
    return true;
}

void LoadingScene::loading() {
    engine::Layer* layer = engine::Layer::create();
    addChild(layer);
    if (engine::Sprite* picture = engine::Sprite::create(kLoadingPicture)) {
        AdapterScreen::getInstance()->setExactPosition(
            picture, 480.f, 320.f, engine::Point(0.5f, 0.5f), kBorderNone, kBorderNone);
        layer->addChild(picture);
    } else {
        // The game goes on to the home screen all the same.
        engine::logError("LoadingScene: cannot load %s", kLoadingPicture);
    }
    // The sequence is started whether or not the picture loaded. Its order matters: the audio mode
    // is set before the home scene is built.
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds),
                                       engine::CallFunc::create([this]() { preLoad(); }),
                                       engine::CallFunc::create([this]() { callBack(); })));
}

void LoadingScene::preLoad() {
    AudioHelp::getInstance()->setAudioVolumeMode(true);
}

void LoadingScene::callBack() {
    // The loading picture goes before the home screen decodes its own pictures, so the three
    // backdrops are never held at once; the home screen is what the next frame draws.
    removeAllChildren();
    engine::TextureCache::getInstance()->removeTextureForKey(kLoadingPicture);
    SceneManager::getInstance()->enterHomeScene();
}
