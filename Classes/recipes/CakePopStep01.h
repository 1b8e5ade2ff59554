// The first cake-pop step: the batter. For now an empty step, built and shown by the cooking
// flow like any other.
#pragma once

#include "StepLayer.h"
#include "ToolSpriteDelegate.h"

class CakePopStep01 : public StepLayer, public ToolSpriteDelegate {
public:
    // nullptr when the step cannot be built.
    static CakePopStep01* create(GameLayer* gameLayer);

protected:
    friend class BaseLayer;
    explicit CakePopStep01(GameLayer* gameLayer) : StepLayer(gameLayer) {}
};
