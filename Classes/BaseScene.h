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
};
