// The eating and sharing stage: a scene holding one EatLayer.
#pragma once

#include "Classes/BaseScene.h"

class EatScene : public BaseScene {
public:
    // nullptr when the layer cannot be made.
    static EatScene* create();
    bool init() override;

protected:
    friend class BaseScene;
    EatScene() = default;
};
