// The favourites gallery: a scene holding one FavLayer.
#pragma once

#include "Classes/BaseScene.h"

class FavScene : public BaseScene {
public:
    // nullptr when the layer cannot be made.
    static FavScene* create();
    bool init() override;

protected:
    friend class BaseScene;
    FavScene() = default;
};
