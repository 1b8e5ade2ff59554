/*
 * Supplies the scene and layer types to the templates inherited from BaseScene.
 */
#include "Classes/EatScene.h"

#include "Classes/EatLayer.h"

EatScene* EatScene::create() {
    return createScene<EatScene>();
}

bool EatScene::init() {
    return initWithLayer<EatLayer>();
}
