/*
 * Builds a scene as an ordinary node that fillWindow sizes to the window.
 */
#include "engine/scene/Scene.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return autoreleaseIf(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    fillWindow();
    return true;
}

}  // namespace engine
