#include "IceCreamStep01.h"

IceCreamStep01* IceCreamStep01::create(GameLayer* gameLayer) {
    auto* step = new IceCreamStep01(gameLayer);
    return engine::autoreleaseIf(step, step->init());
}
