// The eating and sharing stage, for now a stand-in: its background picture, a tap to go back to the
// cooking and the back key to go home.
#pragma once

#include "BaseLayer.h"

class EatLayer : public BaseLayer {
public:
    static constexpr const char* kBackgroundPicture = "images/cakePop/Ingredients/bg_3.jpg";

    // nullptr when the background picture cannot be loaded.
    static EatLayer* create();
    bool init() override;

    void onKeyReleased(int keyCode) override;

protected:
    EatLayer() = default;
};
