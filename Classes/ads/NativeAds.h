// Singleton handle of the native banner ad.
#pragma once

#include "Classes/SingleTon.h"
#include "Classes/ads/AdsKind.h"

class NativeAds : public BannerLikeAds, public SingleTon<NativeAds> {
public:
    void setLayout(int layout);

private:
    friend class SingleTon<NativeAds>;
    NativeAds() : BannerLikeAds(ADS_TYPE_NATIVE) {}
    ~NativeAds() = default;
};
