// The base of the game's full-screen scenes; each scene holds one content layer.
#pragma once

#include "engine/scene/Scene.h"

class BaseScene : public engine::Scene {
public:
    bool init() override;

protected:
    BaseScene() = default;

    // Allocates T, runs its init() and returns it autoreleased, or nullptr if init fails.
    template <typename T>
    static T* createScene() {
        T* scene = new T();
        return engine::autoreleaseIf(scene, scene->init());
    }

    // The base scene's init, then a ContentLayer from ContentLayer::create() as the scene's one
    // content layer; false when either fails.
    template <typename ContentLayer>
    bool initWithLayer() {
        if (!BaseScene::init())
            return false;
        ContentLayer* layer = ContentLayer::create();
        if (!layer)
            return false;
        addChild(layer, 0);
        return true;
    }
};
