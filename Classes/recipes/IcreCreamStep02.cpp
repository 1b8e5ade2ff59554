#include "IcreCreamStep02.h"

IcreCreamStep02* IcreCreamStep02::create(GameLayer* gameLayer, int flavour) {
    return createLayer<IcreCreamStep02>(gameLayer, flavour);
}
