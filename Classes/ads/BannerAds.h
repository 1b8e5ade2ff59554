// Singleton handle of the banner at the screen's edge.
#pragma once

#include "AdsKind.h"

class BannerAds : public BannerLikeAds {
public:
    static BannerAds* getInstance();
    void setLayout(int layout);

private:
    BannerAds() : BannerLikeAds(ADS_TYPE_BANNER) {}
};
