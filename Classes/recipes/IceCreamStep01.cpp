#include "IceCreamStep01.h"

IceCreamStep01* IceCreamStep01::create(GameLayer* gameLayer) {
    auto* step = new IceCreamStep01(gameLayer);
    if (step->init()) {
        step->autorelease();
        return step;
    }
    delete step;
    return nullptr;
}
