// The favourites gallery, for now a stand-in: its background picture, a tap to go back and the back
// key to go home.
#pragma once

#include "BaseLayer.h"

class FavLayer : public BaseLayer {
public:
    static constexpr const char* kBackgroundPicture = "images/ui/favorite/bg_favorite.jpg";

    // nullptr when the background picture cannot be loaded.
    static FavLayer* create();
    bool init() override;

    void onKeyReleased(int keyCode) override;

protected:
    FavLayer() = default;
};
