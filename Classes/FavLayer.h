// The favourites gallery, for now a stand-in: its background picture, a tap to go back and the back
// key to go home. Entering it marks the visit for the home screen, as the gallery does.
#pragma once

#include "StandInLayer.h"

class FavLayer : public StandInLayer {
public:
    static constexpr const char* kBackgroundPicture = "images/ui/favorite/bg_favorite.jpg";

    // nullptr when the background picture cannot be loaded.
    static FavLayer* create();
    // Stores "Fav" = true, so the home screen skips its ad wait on the way back.
    void onEnter() override;

protected:
    friend class BaseLayer;
    FavLayer() : StandInLayer("FavLayer", kBackgroundPicture) {}
};
