#include "Classes/SceneManager.h"

#include "Classes/EatScene.h"
#include "Classes/FavScene.h"
#include "Classes/GameScene.h"
#include "Classes/HomeScene.h"
#include "Classes/LoadingScene.h"
#include "engine/app/Director.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/scene/TransitionFade.h"

namespace {

// The scene, or a log line naming it when it could not be built (the stage is left alone).
template <typename T>
T* build(const char* name) {
    T* scene = T::create();
    if (!scene)
        engine::logError("SceneManager: %s could not be created", name);
    return scene;
}

}  // namespace

void SceneManager::enterLoadingScene() {
    if (auto* scene = build<LoadingScene>("LoadingScene"))
        showScene(scene);
}

void SceneManager::enterHomeScene() {
    if (auto* scene = build<HomeScene>("HomeScene"))
        replaceScene(scene);
}

void SceneManager::enterGameScene() {
    if (auto* scene = build<GameScene>("GameScene"))
        showScene(scene);
}

void SceneManager::enterFavScene() {
    if (auto* scene = build<FavScene>("FavScene"))
        showScene(scene);
}

void SceneManager::enterEatScene() {
    if (auto* scene = build<EatScene>("EatScene"))
        showScene(scene);
}

void SceneManager::popToRootScene() {
    HomeScene* home = build<HomeScene>("HomeScene");
    if (!home)
        return;
    engine::Director* director = engine::Director::getInstance();
    // Stack changes take effect at the end of the frame: the scenes popped here never show
    // again, only the new home scene enters.
    while (director->getSceneCount() > 1)
        director->popScene();
    replaceScene(home);
}

void SceneManager::popScene() {
    engine::Director* director = engine::Director::getInstance();
    // Leaving the game is the exit question's job: a pop that would take the last scene (a back
    // button answered in the frame a new home replaced everything) keeps that scene.
    if (director->getSceneCount() <= 1) {
        engine::logWarn("SceneManager::popScene: the last scene stays");
        return;
    }
    director->popScene();
}

void SceneManager::showScene(engine::Scene* scene) {
    if (!scene) {
        engine::logError("SceneManager::showScene: no scene");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(scene);
        return;
    }
    engine::TransitionFade* fade =
        engine::TransitionFade::create(kFadeSeconds, scene, engine::Color3B::white());
    if (fade)
        director->pushScene(fade);
}

void SceneManager::replaceScene(engine::Scene* scene) {
    if (!scene) {
        engine::logError("SceneManager::replaceScene: no scene");
        return;
    }
    engine::Director::getInstance()->replaceScene(scene);
}
