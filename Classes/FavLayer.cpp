#include "FavLayer.h"

#include "engine/app/Settings.h"

FavLayer* FavLayer::create() {
    auto* layer = new FavLayer();
    return engine::autoreleaseIf(layer, layer->init());
}

bool FavLayer::init() {
    return initWithBackground("FavLayer", kBackgroundPicture);
}

void FavLayer::onEnter() {
    StandInLayer::onEnter();
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setBoolForKey("Fav", true);
    settings->flush();
}
