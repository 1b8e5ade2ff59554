/*
 * Starts a test from a bare stage: after the reset, one zero-length main loop pass brings the new
 * scene on.
 */
#include "support/RunningScene.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {

engine::Scene* runEmptyScene() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.f);
    return scene;
}

}  // namespace testsupport
