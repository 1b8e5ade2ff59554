/*
 * Wraps a HomeLayer in a scene through the helpers inherited from BaseScene.
 */
#include "HomeScene.h"

#include "HomeLayer.h"

HomeScene* HomeScene::create() {
    return createScene<HomeScene>();
}

bool HomeScene::init() {
    return initWithLayer<HomeLayer>();
}
