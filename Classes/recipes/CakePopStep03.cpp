#include "CakePopStep03.h"

CakePopStep03* CakePopStep03::create(GameLayer* gameLayer, int flavour) {
    return createLayer<CakePopStep03>(gameLayer, flavour);
}
