// Singleton handle of the rectangular ad placed in a screen.
#pragma once

#include "Classes/SingleTon.h"
#include "Classes/ads/AdsKind.h"

class RectAds : public BannerLikeAds, public SingleTon<RectAds> {
public:
private:
    friend class SingleTon<RectAds>;
    RectAds() : BannerLikeAds(ADS_TYPE_RECT) {}
    ~RectAds() = default;
};
