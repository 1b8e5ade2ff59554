/*
 * Routes an ad event to an AdsManager method through a table of member pointers, one row for each
 * ad kind and one column for each event. Each deliver function looks up the row for its type and
 * calls the matching column on the AdsManager singleton before it returns. An unknown type has no
 * row, and its event is dropped without a log line.
 */
#include "AdsEventDelivery.h"

#include "AdsManager.h"

namespace {

struct KindHandlers {
    void (AdsManager::*loaded)();
    void (AdsManager::*failed)(const std::string&);
    void (AdsManager::*clicked)();
    void (AdsManager::*expanded)();
    void (AdsManager::*collapsed)();
};

const KindHandlers* handlersFor(ADS_TYPE type) {
    // The rows must stand in the order of the ADS_TYPE values, starting at ADS_TYPE_BANNER: that
    // value picks row 0 and the value two above it picks row 2, the interstitial handlers. A new
    // kind needs its row at the matching place. Being static, the table outlives the returned
    // pointer.
    static const KindHandlers kHandlers[] = {
        {&AdsManager::onBannerLoaded, &AdsManager::onBannerFailed, &AdsManager::onBannerClicked,
         &AdsManager::onBannerExpanded, &AdsManager::onBannerCollapsed},
        {&AdsManager::onRectLoaded, &AdsManager::onRectFailed, &AdsManager::onRectClicked,
         &AdsManager::onRectExpanded, &AdsManager::onRectCollapsed},
        {&AdsManager::onInterstitialLoaded, &AdsManager::onInterstitialFailed,
         &AdsManager::onInterstitialClicked, &AdsManager::onInterstitialExpanded,
         &AdsManager::onInterstitialCollapsed},
        {&AdsManager::onCrosspromoLoaded, &AdsManager::onCrosspromoFailed,
         &AdsManager::onCrosspromoClicked, &AdsManager::onCrosspromoExpanded,
         &AdsManager::onCrosspromoCollapsed},
        {&AdsManager::onRewardedLoaded, &AdsManager::onRewardedFailed,
         &AdsManager::onRewardedClicked, &AdsManager::onRewardedExpanded,
         &AdsManager::onRewardedCollapsed},
        {&AdsManager::onNativeAdsLoaded, &AdsManager::onNativeAdsFailed,
         &AdsManager::onNativeAdsClicked, &AdsManager::onNativeAdsExpanded,
         &AdsManager::onNativeAdsCollapsed},
    };
    // Must come before the subtraction below, which would otherwise index outside the table.
    if (!isKnownAdsType(type)) {
        return nullptr;
    }
    return &kHandlers[type - ADS_TYPE_BANNER];
}

}  // namespace

void deliverAdsLoaded(ADS_TYPE type) {
    if (const KindHandlers* h = handlersFor(type)) {
        (AdsManager::getInstance()->*h->loaded)();
    }
}

void deliverAdsFailed(ADS_TYPE type, const std::string& error) {
    if (const KindHandlers* h = handlersFor(type)) {
        (AdsManager::getInstance()->*h->failed)(error);
    }
}

void deliverAdsClicked(ADS_TYPE type) {
    if (const KindHandlers* h = handlersFor(type)) {
        (AdsManager::getInstance()->*h->clicked)();
    }
}

void deliverAdsExpanded(ADS_TYPE type) {
    if (const KindHandlers* h = handlersFor(type)) {
        (AdsManager::getInstance()->*h->expanded)();
    }
}

void deliverAdsCollapsed(ADS_TYPE type) {
    if (const KindHandlers* h = handlersFor(type)) {
        (AdsManager::getInstance()->*h->collapsed)();
    }
}
