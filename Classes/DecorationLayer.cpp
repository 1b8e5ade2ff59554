#include "DecorationLayer.h"

DecorationLayer* DecorationLayer::create(GameLayer* gameLayer, int flavourIndex) {
    return createLayer<DecorationLayer>(gameLayer, flavourIndex);
}
