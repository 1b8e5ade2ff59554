#include "DecorationLayer.h"

DecorationLayer* DecorationLayer::create(GameLayer* gameLayer, int flavourIndex) {
    auto* layer = new DecorationLayer(gameLayer, flavourIndex);
    return engine::autoreleaseIf(layer, layer->init());
}
