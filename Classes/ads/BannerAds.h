// Singleton handle of the banner at the screen's edge.
#pragma once

#include "Classes/SingleTon.h"
#include "Classes/ads/AdsKind.h"

class BannerAds : public BannerLikeAds, public SingleTon<BannerAds> {
public:
    void setLayout(int layout);

private:
    friend class SingleTon<BannerAds>;
    BannerAds() : BannerLikeAds(ADS_TYPE_BANNER) {}
    ~BannerAds() = default;
};
