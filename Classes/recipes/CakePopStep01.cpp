#include "CakePopStep01.h"

CakePopStep01* CakePopStep01::create(GameLayer* gameLayer) {
    return createLayer<CakePopStep01>(gameLayer);
}
