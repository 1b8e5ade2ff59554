#include "CakePopStep04.h"

CakePopStep04* CakePopStep04::create(GameLayer* gameLayer, int flavour) {
    return createLayer<CakePopStep04>(gameLayer, flavour);
}
