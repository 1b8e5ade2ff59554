#include "CakePopStep01.h"

CakePopStep01* CakePopStep01::create(GameLayer* gameLayer) {
    auto* step = new CakePopStep01(gameLayer);
    return engine::autoreleaseIf(step, step->init());
}
