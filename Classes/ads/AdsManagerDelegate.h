// What a screen overrides to hear about ad events; every default does nothing.
#pragma once

#include <string>

#include "Classes/ads/AdsType.h"

class AdsManagerDelegate {
public:
    virtual ~AdsManagerDelegate() = default;

    virtual void onAdsLoaded(ADS_TYPE /*type*/) {}
    virtual void onAdsLoadFailed(std::string /*error*/, ADS_TYPE /*type*/) {}
    virtual void onAdsClicked(ADS_TYPE /*type*/) {}
    virtual void onAdsExpanded(ADS_TYPE /*type*/) {}
    virtual void onAdsCollapsed(ADS_TYPE /*type*/) {}
    virtual void onAdsRewarded(std::string /*item*/, int /*amount*/, bool /*isSkipped*/) {}
};
