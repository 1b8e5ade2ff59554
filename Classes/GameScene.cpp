/*
 * Wraps a GameLayer in a scene through the helpers inherited from BaseScene.
 */
#include "GameScene.h"

#include "GameLayer.h"

GameScene* GameScene::create() {
    return createScene<GameScene>();
}

bool GameScene::init() {
    return initWithLayer<GameLayer>();
}
