#include "EatScene.h"

#include "EatLayer.h"

EatScene* EatScene::create() {
    return createScene<EatScene>();
}

bool EatScene::init() {
    if (!BaseScene::init())
        return false;
    EatLayer* layer = EatLayer::create();
    if (!layer)
        return false;
    addChild(layer, 0);
    return true;
}
