// Singleton handle of the interstitial ad.
#pragma once

#include "AdsKind.h"

class InterstitialAds : public FullScreenAds {
public:
    static InterstitialAds* getInstance();

private:
    InterstitialAds() : FullScreenAds(ADS_TYPE_INTERSTITIAL) {}
};
