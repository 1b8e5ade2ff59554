// Singleton handle of the rectangular ad placed in a screen.
#pragma once

#include "AdsKind.h"
#include "SingleTon.h"

class RectAds : public BannerLikeAds, public SingleTon<RectAds> {
public:
private:
    friend class SingleTon<RectAds>;
    RectAds() : BannerLikeAds(ADS_TYPE_RECT) {}
    ~RectAds() = default;
};
