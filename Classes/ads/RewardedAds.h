// Singleton handle of the rewarded video ad.
#pragma once

#include "Classes/SingleTon.h"
#include "Classes/ads/AdsKind.h"

class RewardedAds : public FullScreenAds, public SingleTon<RewardedAds> {
public:
private:
    friend class SingleTon<RewardedAds>;
    RewardedAds() : FullScreenAds(ADS_TYPE_REWARDED) {}
    ~RewardedAds() = default;
};
