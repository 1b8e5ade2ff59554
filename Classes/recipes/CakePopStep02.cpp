#include "CakePopStep02.h"

CakePopStep02* CakePopStep02::create(GameLayer* gameLayer, int flavour) {
    return createLayer<CakePopStep02>(gameLayer, flavour);
}
