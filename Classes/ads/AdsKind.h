// The native handle of one kind of ad: forwards each call to the installed ads back end.
#pragma once

#include "Classes/ads/AdsType.h"

class AdsBackend;

class AdsKind {
public:
    ADS_TYPE getType() const { return m_type; }

    void preload();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    void setDebugMode(bool debug);

protected:
    explicit AdsKind(ADS_TYPE type) : m_type(type) {}
    ~AdsKind() = default;
    // Null, with one log line per kind, when no back end is installed.
    AdsBackend* backend();

    ADS_TYPE m_type;
    bool m_bMissingBackendLogged = false;
};

// Banner, rect and native ads: placed on the screen, shown and hidden, removed.
class BannerLikeAds : public AdsKind {
public:
    void show();
    void setVisible(bool visible);
    void remove();

protected:
    using AdsKind::AdsKind;
};

// Interstitial, cross-promotion and rewarded ads: shown over everything when one is ready.
class FullScreenAds : public AdsKind {
public:
    // True when an ad was ready and is now on screen.
    bool show();
    bool isPreloaded();

protected:
    using AdsKind::AdsKind;
};
