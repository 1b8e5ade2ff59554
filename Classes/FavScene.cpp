#include "FavScene.h"

#include "FavLayer.h"

FavScene* FavScene::create() {
    return createScene<FavScene>();
}

bool FavScene::init() {
    if (!BaseScene::init())
        return false;
    FavLayer* layer = FavLayer::create();
    if (!layer)
        return false;
    addChild(layer, 0);
    return true;
}
