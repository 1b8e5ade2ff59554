#include "GameScene.h"

#include "GameLayer.h"

GameScene* GameScene::create() {
    return createScene<GameScene>();
}

bool GameScene::init() {
    if (!BaseScene::init())
        return false;
    GameLayer* layer = GameLayer::create();
    if (!layer)
        return false;
    addChild(layer, 0);
    return true;
}
