// The cooking flow: a scene holding one GameLayer.
#pragma once

#include "Classes/BaseScene.h"

class GameScene : public BaseScene {
public:
    // nullptr when the layer cannot be made.
    static GameScene* create();
    bool init() override;

protected:
    friend class BaseScene;
    GameScene() = default;
};
