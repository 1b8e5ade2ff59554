#include "FavLayer.h"

#include "engine/app/Settings.h"

FavLayer* FavLayer::create() {
    return createLayer<FavLayer>();
}

void FavLayer::onEnter() {
    StandInLayer::onEnter();
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setBoolForKey("Fav", true);
    settings->flush();
}
