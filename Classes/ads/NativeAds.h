// Singleton handle of the native banner ad.
#pragma once

#include "AdsKind.h"

class NativeAds : public BannerLikeAds {
public:
    static NativeAds* getInstance();
    void setLayout(int layout);

private:
    NativeAds() : BannerLikeAds(ADS_TYPE_NATIVE) {}
};
