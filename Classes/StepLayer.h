// The base of every cooking step: a BaseLayer that knows the game layer hosting it.
#pragma once

#include "BaseLayer.h"

class GameLayer;

class StepLayer : public BaseLayer {
public:
    // BaseLayer's initialisation, then initUI().
    bool init() override;
    // A step's own content; the base builds nothing.
    bool initUI() { return true; }

    GameLayer* getGameLayer() const { return m_pGameLayer; }

protected:
    explicit StepLayer(GameLayer* gameLayer) : m_pGameLayer(gameLayer) {}

    // Hosts the step; not owned.
    GameLayer* m_pGameLayer = nullptr;
};
