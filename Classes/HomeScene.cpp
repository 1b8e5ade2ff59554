/*
 * Builds the scene through BaseScene's templates, with HomeLayer as its layer.
 */
#include "Classes/HomeScene.h"

#include "Classes/HomeLayer.h"

HomeScene* HomeScene::create() {
    return createScene<HomeScene>();
}

bool HomeScene::init() {
    return initWithLayer<HomeLayer>();
}
