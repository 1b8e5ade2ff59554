// Singleton handle of the rectangular ad placed in a screen.
#pragma once

#include "AdsKind.h"

class RectAds : public BannerLikeAds {
public:
    static RectAds* getInstance();

private:
    RectAds() : BannerLikeAds(ADS_TYPE_RECT) {}
};
