// The cooking flow, for now a stand-in: its background picture, a tap to go on to eating and the
// back key to go home.
#pragma once

#include "BaseLayer.h"

class GameLayer : public BaseLayer {
public:
    static constexpr const char* kBackgroundPicture = "images/bg_1.jpg";

    // nullptr when the background picture cannot be loaded.
    static GameLayer* create();
    bool init() override;

    void onKeyReleased(int keyCode) override;

protected:
    GameLayer() = default;
};
