// The home screen, for now a stand-in: its background picture, a tap to cook and the back key to
// leave the game.
#pragma once

#include "BaseLayer.h"

class HomeLayer : public BaseLayer {
public:
    static constexpr const char* kBackgroundPicture = "images/start_1136.jpg";

    // nullptr when the background picture cannot be loaded.
    static HomeLayer* create();
    bool init() override;

    void onKeyReleased(int keyCode) override;

protected:
    HomeLayer() = default;
};
