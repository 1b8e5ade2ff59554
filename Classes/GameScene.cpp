/*
 * Builds the scene through BaseScene's templates, with GameLayer as its layer.
 */
#include "Classes/GameScene.h"

#include "Classes/GameLayer.h"

GameScene* GameScene::create() {
    return createScene<GameScene>();
}

bool GameScene::init() {
    return initWithLayer<GameLayer>();
}
