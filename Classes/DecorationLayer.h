// The decoration stage of the finished treat. For now an empty stage, handed to the cooking flow
// by the last step of a recipe and shown by its next button.
#pragma once

#include "BaseLayer.h"
#include "ToolSpriteDelegate.h"

class GameLayer;

class DecorationLayer : public BaseLayer, public ToolSpriteDelegate {
public:
    // nullptr when the stage cannot be built.
    static DecorationLayer* create(GameLayer* gameLayer, int flavourIndex);

    GameLayer* getGameLayer() const { return m_pGameLayer; }
    int getFlavorType() const { return m_iFlavorType; }

protected:
    friend class BaseLayer;
    DecorationLayer(GameLayer* gameLayer, int flavourIndex)
        : m_pGameLayer(gameLayer), m_iFlavorType(flavourIndex) {}

    // Hosts the stage; not owned.
    GameLayer* m_pGameLayer = nullptr;
    int m_iFlavorType = 0;
};
