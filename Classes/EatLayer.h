// The eating and sharing stage, for now a stand-in: its background picture, a tap to go back to the
// cooking and the back key to go home.
#pragma once

#include "StandInLayer.h"

class EatLayer : public StandInLayer {
public:
    static constexpr const char* kBackgroundPicture = "images/cakePop/Ingredients/bg_3.jpg";

    // nullptr when the background picture cannot be loaded.
    static EatLayer* create();

protected:
    friend class BaseLayer;
    EatLayer() : StandInLayer("EatLayer", kBackgroundPicture) {}
};
