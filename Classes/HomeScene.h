// The home screen: a scene holding one HomeLayer.
#pragma once

#include "Classes/BaseScene.h"

class HomeScene : public BaseScene {
public:
    // nullptr when the layer cannot be made.
    static HomeScene* create();
    bool init() override;

protected:
    friend class BaseScene;
    HomeScene() = default;
};
