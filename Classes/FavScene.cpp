/*
 * Makes the favourites scene through the base class's templates, with FavLayer as its layer.
 */
#include "Classes/FavScene.h"

#include "Classes/FavLayer.h"

FavScene* FavScene::create() {
    return createScene<FavScene>();
}

bool FavScene::init() {
    return initWithLayer<FavLayer>();
}
