// The second and last ice-cream step: the freezing. For now an empty step, built and shown by the
// cooking flow like any other.
#pragma once

#include "StepLayer.h"
#include "ToolSpriteDelegate.h"

class IcreCreamStep02 : public StepLayer, public ToolSpriteDelegate {
public:
    // nullptr when the step cannot be built.
    static IcreCreamStep02* create(GameLayer* gameLayer, int flavour);

    int getFlavour() const { return m_iFlavour; }

protected:
    friend class BaseLayer;
    IcreCreamStep02(GameLayer* gameLayer, int flavour)
        : StepLayer(gameLayer), m_iFlavour(flavour) {}

    // The flavour chosen in the recipe's first step, passed on unchanged.
    int m_iFlavour = 0;
};
