#include "FavLayer.h"

FavLayer* FavLayer::create() {
    auto* layer = new FavLayer();
    return engine::autoreleaseIf(layer, layer->init());
}

bool FavLayer::init() {
    return initWithBackground("FavLayer", kBackgroundPicture);
}
