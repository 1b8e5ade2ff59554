// The second cake-pop step: filling the tray. For now an empty step, built and shown by the cooking
// flow like any other.
#pragma once

#include "StepLayer.h"
#include "ToolSpriteDelegate.h"

class CakePopStep02 : public StepLayer, public ToolSpriteDelegate {
public:
    // nullptr when the step cannot be built.
    static CakePopStep02* create(GameLayer* gameLayer, int flavour);

    int getFlavour() const { return m_iFlavour; }

protected:
    friend class BaseLayer;
    CakePopStep02(GameLayer* gameLayer, int flavour) : StepLayer(gameLayer), m_iFlavour(flavour) {}

    // The flavour chosen in the recipe's first step, passed on unchanged.
    int m_iFlavour = 0;
};
