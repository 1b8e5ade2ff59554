// Singleton handle of the interstitial ad.
#pragma once

#include "Classes/SingleTon.h"
#include "Classes/ads/AdsKind.h"

class InterstitialAds : public FullScreenAds, public SingleTon<InterstitialAds> {
public:
private:
    // SingleTon needs this friendship to reach the private constructor and destructor, which keep
    // other code from making a second handle.
    friend class SingleTon<InterstitialAds>;
    InterstitialAds() : FullScreenAds(ADS_TYPE_INTERSTITIAL) {}
    ~InterstitialAds() = default;
};
