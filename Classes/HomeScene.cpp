#include "HomeScene.h"

#include "HomeLayer.h"

HomeScene* HomeScene::create() {
    return createScene<HomeScene>();
}

bool HomeScene::init() {
    if (!BaseScene::init())
        return false;
    HomeLayer* layer = HomeLayer::create();
    if (!layer)
        return false;
    addChild(layer, 0);
    return true;
}
