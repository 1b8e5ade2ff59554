#include "DecorationLayer.h"

DecorationLayer* DecorationLayer::create(GameLayer* gameLayer, int flavourIndex) {
    auto* layer = new DecorationLayer(gameLayer, flavourIndex);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}
