#include "StepLayer.h"

bool StepLayer::init() {
    return BaseLayer::init() && initUI();
}
