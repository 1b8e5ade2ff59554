#include "IceCreamStep01.h"

IceCreamStep01* IceCreamStep01::create(GameLayer* gameLayer) {
    return createLayer<IceCreamStep01>(gameLayer);
}
