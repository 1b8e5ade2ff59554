#include "CakePopStep01.h"

CakePopStep01* CakePopStep01::create(GameLayer* gameLayer) {
    auto* step = new CakePopStep01(gameLayer);
    if (step->init()) {
        step->autorelease();
        return step;
    }
    delete step;
    return nullptr;
}
