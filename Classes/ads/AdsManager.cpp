/*
 * Routes the game's ad requests to the singleton handle of each kind and brings platform events
 * back to one delegate. Requests choose a handle by type through the lookup helpers, where null
 * means the type is not in that group. For the banner and the rect a Placement also remembers what
 * the game asked for, so that the last resume can restore it. The full-screen count moves only on
 * expanded and collapsed events, not when showAds is called, so isFullScreenShowing follows what
 * the platform reports.
 */
#include "Classes/ads/AdsManager.h"

#include "Classes/ads/BannerAds.h"
#include "Classes/ads/CrosspromoAds.h"
#include "Classes/ads/InterstitialAds.h"
#include "Classes/ads/NativeAds.h"
#include "Classes/ads/RectAds.h"
#include "Classes/ads/RewardedAds.h"

namespace {

BannerLikeAds* bannerLikeFor(ADS_TYPE type) {
    switch (type) {
        case ADS_TYPE_BANNER:
            return BannerAds::getInstance();
        case ADS_TYPE_RECT:
            return RectAds::getInstance();
        case ADS_TYPE_NATIVE:
            return NativeAds::getInstance();
        default:
            return nullptr;
    }
}

FullScreenAds* fullScreenFor(ADS_TYPE type) {
    switch (type) {
        case ADS_TYPE_INTERSTITIAL:
            return InterstitialAds::getInstance();
        case ADS_TYPE_CROSSPROMO:
            return CrosspromoAds::getInstance();
        case ADS_TYPE_REWARDED:
            return RewardedAds::getInstance();
        default:
            return nullptr;
    }
}

// The two groups do not overlap, so the order of the lookups does not matter; null comes out only
// for a type outside the six known ones.
AdsKind* kindFor(ADS_TYPE type) {
    if (BannerLikeAds* ads = bannerLikeFor(type)) {
        return ads;
    }
    return fullScreenFor(type);
}

}  // namespace

AdsManager::Placement* AdsManager::placementFor(ADS_TYPE type) {
    switch (type) {
        case ADS_TYPE_BANNER:
            return &m_banner;
        case ADS_TYPE_RECT:
            return &m_rect;
        default:
            return nullptr;
    }
}

void AdsManager::preloadAllAds() {
    BannerAds::getInstance()->preload();
    // Auto-show is switched off for the banner and the rect only; the other four kinds keep
    // whatever setting the back end has.
    BannerAds::getInstance()->setAutoShow(false);
    RectAds::getInstance()->preload();
    RectAds::getInstance()->setAutoShow(false);
    InterstitialAds::getInstance()->preload();
    CrosspromoAds::getInstance()->preload();
    RewardedAds::getInstance()->preload();
    NativeAds::getInstance()->preload();
}

void AdsManager::preloadAds(ADS_TYPE type) {
    if (AdsKind* kind = kindFor(type)) {
        kind->preload();
    }
}

bool AdsManager::showAds(ADS_TYPE type) {
    if (BannerLikeAds* ads = bannerLikeFor(type)) {
        ads->show();
        if (Placement* placement = placementFor(type)) {
            placement->shown = true;
            // A new show drops pauses still open: after two pauses the count goes from 2 back to
            // 0.
            placement->pauseCount = 0;
        }
        return true;
    }
    FullScreenAds* fullScreen = fullScreenFor(type);
    return fullScreen && fullScreen->show();
}

void AdsManager::removeAds(ADS_TYPE type) {
    if (BannerLikeAds* ads = bannerLikeFor(type)) {
        ads->remove();
    }
    if (Placement* placement = placementFor(type)) {
        // resumeAds passes this flag to setVisible, so clearing it keeps a later resume from
        // bringing a removed ad back.
        placement->shown = false;
    }
}

void AdsManager::setVisiable(ADS_TYPE type, bool visible) {
    if (BannerLikeAds* ads = bannerLikeFor(type)) {
        ads->setVisible(visible);
    }
}

// Only the banner and the rect take pauses; both placements go with banner-like kinds.
void AdsManager::pauseAds(ADS_TYPE type) {
    if (Placement* placement = placementFor(type)) {
        ++placement->pauseCount;
        bannerLikeFor(type)->setVisible(false);
    }
}

void AdsManager::resumeAds(ADS_TYPE type) {
    if (Placement* placement = placementFor(type)) {
        // After two pauses the count is 2: the first resume leaves 1 and the ad stays hidden, the
        // second reaches 0 and restores the visibility.
        if (--placement->pauseCount <= 0) {
            bannerLikeFor(type)->setVisible(placement->shown);
        }
    }
}

void AdsManager::setDebugMode(bool debug) {
    // The loop needs the ADS_TYPE values to be consecutive and kindFor to have a handle for each
    // one; a gap or a new kind without a handle would dereference null here.
    for (int type = ADS_TYPE_BANNER; type <= ADS_TYPE_NATIVE; ++type) {
        kindFor(static_cast<ADS_TYPE>(type))->setDebugMode(debug);
    }
}

void AdsManager::setLayoutBanner(int layout) {
    BannerAds::getInstance()->setLayout(layout);
}

void AdsManager::onAdsLoaded(ADS_TYPE type) {
    if (isKnownAdsType(type) && m_pDelegate) {
        m_pDelegate->onAdsLoaded(type);
    }
}

void AdsManager::onAdsFailed(ADS_TYPE type, const std::string& error) {
    if (isKnownAdsType(type) && m_pDelegate) {
        // The delegate takes the error first and the type second, the reverse of this handler.
        m_pDelegate->onAdsLoadFailed(error, type);
    }
}

void AdsManager::onAdsClicked(ADS_TYPE type) {
    if (isKnownAdsType(type) && m_pDelegate) {
        m_pDelegate->onAdsClicked(type);
    }
}

void AdsManager::onAdsExpanded(ADS_TYPE type) {
    if (!isKnownAdsType(type)) {
        return;
    }
    // The count changes before the delegate hears of it, so it sees the new state.
    if (isFullScreenAdsType(type)) {
        ++m_iFullScreenCount;
    }
    if (m_pDelegate) {
        m_pDelegate->onAdsExpanded(type);
    }
}

void AdsManager::onAdsCollapsed(ADS_TYPE type) {
    if (!isKnownAdsType(type)) {
        return;
    }
    if (isFullScreenAdsType(type)) {
        --m_iFullScreenCount;
    }
    // The count is already lowered here, so a delegate that asks isFullScreenShowing as the only
    // open ad closes gets false.
    if (m_pDelegate) {
        m_pDelegate->onAdsCollapsed(type);
    }
}

// No type comes with a reward, so there is no range check; without a delegate the event is
// dropped.
void AdsManager::onRewarded(const std::string& item, int amount, bool isSkipped) {
    if (m_pDelegate) {
        m_pDelegate->onAdsRewarded(item, amount, isSkipped);
    }
}
