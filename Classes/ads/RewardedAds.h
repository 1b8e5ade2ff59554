// Singleton handle of the rewarded video ad.
#pragma once

#include "AdsKind.h"

class RewardedAds : public FullScreenAds {
public:
    static RewardedAds* getInstance();

private:
    RewardedAds() : FullScreenAds(ADS_TYPE_REWARDED) {}
};
