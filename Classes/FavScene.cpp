/*
 * Both functions pass to inherited templates, with FavLayer as the content.
 */
#include "FavScene.h"

#include "FavLayer.h"

FavScene* FavScene::create() {
    return createScene<FavScene>();
}

bool FavScene::init() {
    return initWithLayer<FavLayer>();
}
