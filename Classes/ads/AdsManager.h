// The game's one front for ads: shows and hides each kind, keeps count of the full-screen ads
// on screen, and passes the platform's ad events on to the current delegate.
#pragma once

#include <string>

#include "Classes/SingleTon.h"
#include "Classes/ads/AdsManagerDelegate.h"
#include "Classes/ads/AdsType.h"

class AdsBackend;

class AdsManager : public SingleTon<AdsManager> {
public:
    // The platform side; not owned. Null (the start) makes every ad call do nothing.
    void setBackend(AdsBackend* backend) { m_pBackend = backend; }
    AdsBackend* getBackend() const { return m_pBackend; }

    void preloadAllAds();
    void preloadAds(ADS_TYPE type);
    bool showAds(ADS_TYPE type);
    void removeAds(ADS_TYPE type);
    void setVisiable(ADS_TYPE type, bool visible);
    void pauseAds(ADS_TYPE type);
    void resumeAds(ADS_TYPE type);
    bool isFullScreenShowing() const { return m_iFullScreenCount > 0; }
    void setDebugMode(bool debug);
    void setLayoutBanner(int layout);

    // Not owned; the delegate clears itself before it goes away.
    void setDelegate(AdsManagerDelegate* delegate) { m_pDelegate = delegate; }
    AdsManagerDelegate* getDelegate() const { return m_pDelegate; }

    int getFullScreenCount() const { return m_iFullScreenCount; }
    bool isBannerShown() const { return m_banner.shown; }
    int getBannerPauseCount() const { return m_banner.pauseCount; }
    bool isRectShown() const { return m_rect.shown; }
    int getRectPauseCount() const { return m_rect.pauseCount; }

    // Ad events of any kind, for back ends that produce them by kind; a kind outside the range
    // is ignored. Delivered on the main thread, as the named ones below.
    void onAdsLoaded(ADS_TYPE type);
    void onAdsFailed(ADS_TYPE type, const std::string& error);
    void onAdsClicked(ADS_TYPE type);
    void onAdsExpanded(ADS_TYPE type);
    void onAdsCollapsed(ADS_TYPE type);

    // Each kind's ad events by name, as the platform's bridges deliver them.
    void onBannerLoaded() { onAdsLoaded(ADS_TYPE_BANNER); }
    void onBannerFailed(const std::string& error) { onAdsFailed(ADS_TYPE_BANNER, error); }
    void onBannerClicked() { onAdsClicked(ADS_TYPE_BANNER); }
    void onBannerExpanded() { onAdsExpanded(ADS_TYPE_BANNER); }
    void onBannerCollapsed() { onAdsCollapsed(ADS_TYPE_BANNER); }

    void onRectLoaded() { onAdsLoaded(ADS_TYPE_RECT); }
    void onRectFailed(const std::string& error) { onAdsFailed(ADS_TYPE_RECT, error); }
    void onRectClicked() { onAdsClicked(ADS_TYPE_RECT); }
    void onRectExpanded() { onAdsExpanded(ADS_TYPE_RECT); }
    void onRectCollapsed() { onAdsCollapsed(ADS_TYPE_RECT); }

    void onInterstitialLoaded() { onAdsLoaded(ADS_TYPE_INTERSTITIAL); }
    void onInterstitialFailed(const std::string& error) {
        onAdsFailed(ADS_TYPE_INTERSTITIAL, error);
    }
    void onInterstitialClicked() { onAdsClicked(ADS_TYPE_INTERSTITIAL); }
    void onInterstitialExpanded() { onAdsExpanded(ADS_TYPE_INTERSTITIAL); }
    void onInterstitialCollapsed() { onAdsCollapsed(ADS_TYPE_INTERSTITIAL); }

    void onCrosspromoLoaded() { onAdsLoaded(ADS_TYPE_CROSSPROMO); }
    void onCrosspromoFailed(const std::string& error) { onAdsFailed(ADS_TYPE_CROSSPROMO, error); }
    void onCrosspromoClicked() { onAdsClicked(ADS_TYPE_CROSSPROMO); }
    void onCrosspromoExpanded() { onAdsExpanded(ADS_TYPE_CROSSPROMO); }
    void onCrosspromoCollapsed() { onAdsCollapsed(ADS_TYPE_CROSSPROMO); }

    void onRewardedLoaded() { onAdsLoaded(ADS_TYPE_REWARDED); }
    void onRewardedFailed(const std::string& error) { onAdsFailed(ADS_TYPE_REWARDED, error); }
    void onRewardedClicked() { onAdsClicked(ADS_TYPE_REWARDED); }
    void onRewardedExpanded() { onAdsExpanded(ADS_TYPE_REWARDED); }
    void onRewardedCollapsed() { onAdsCollapsed(ADS_TYPE_REWARDED); }
    void onRewarded(const std::string& item, int amount, bool isSkipped);

    void onNativeAdsLoaded() { onAdsLoaded(ADS_TYPE_NATIVE); }
    void onNativeAdsFailed(const std::string& error) { onAdsFailed(ADS_TYPE_NATIVE, error); }
    void onNativeAdsClicked() { onAdsClicked(ADS_TYPE_NATIVE); }
    void onNativeAdsExpanded() { onAdsExpanded(ADS_TYPE_NATIVE); }
    void onNativeAdsCollapsed() { onAdsCollapsed(ADS_TYPE_NATIVE); }

private:
    friend class SingleTon<AdsManager>;
    AdsManager() = default;
    ~AdsManager() = default;

    // What the game asked of a banner or rect ad: shown (until removed), and how many pauses
    // are still to be resumed before it may be seen again.
    struct Placement {
        bool shown = false;
        int pauseCount = 0;
    };
    // The banner's or the rect's; null for the other kinds.
    Placement* placementFor(ADS_TYPE type);

    AdsBackend* m_pBackend = nullptr;
    AdsManagerDelegate* m_pDelegate = nullptr;
    int m_iFullScreenCount = 0;
    Placement m_banner;
    Placement m_rect;
};
