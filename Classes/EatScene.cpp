/*
 * Both calls go through shared templates, with EatLayer as the layer.
 */
#include "EatScene.h"

#include "EatLayer.h"

EatScene* EatScene::create() {
    return createScene<EatScene>();
}

bool EatScene::init() {
    return initWithLayer<EatLayer>();
}
