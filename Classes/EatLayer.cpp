#include "EatLayer.h"

EatLayer* EatLayer::create() {
    return createLayer<EatLayer>();
}
