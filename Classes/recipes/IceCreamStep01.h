// The first ice-cream step: the mixing. For now an empty step, built and shown by the cooking
// flow like any other.
#pragma once

#include "StepLayer.h"
#include "ToolSpriteDelegate.h"

class IceCreamStep01 : public StepLayer, public ToolSpriteDelegate {
public:
    // nullptr when the step cannot be built.
    static IceCreamStep01* create(GameLayer* gameLayer);

protected:
    friend class BaseLayer;
    explicit IceCreamStep01(GameLayer* gameLayer) : StepLayer(gameLayer) {}
};
