#include "EatLayer.h"

EatLayer* EatLayer::create() {
    auto* layer = new EatLayer();
    return engine::autoreleaseIf(layer, layer->init());
}

bool EatLayer::init() {
    return initWithBackground("EatLayer", kBackgroundPicture);
}
