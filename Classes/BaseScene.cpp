/*
 * Hands a scene's initialisation straight to the engine's scene class.
 */
#include "Classes/BaseScene.h"

bool BaseScene::init() {
    return engine::Scene::init();
}
