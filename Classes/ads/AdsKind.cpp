/*
 * Passes ad operations on to the back end installed in AdsManager, tagged with the handle's own
 * ADS_TYPE. The operations fetch the back end through backend() on every call, so one installed or
 * replaced later takes effect at once. With none installed, commands do nothing and questions
 * answer false.
 */
#include "Classes/ads/AdsKind.h"

#include "Classes/ads/AdsBackend.h"
#include "Classes/ads/AdsManager.h"
#include "engine/base/Log.h"

const char* adsTypeName(int type) {
    switch (type) {
        case ADS_TYPE_BANNER:
            return "BannerAds";
        case ADS_TYPE_RECT:
            return "RectAds";
        case ADS_TYPE_INTERSTITIAL:
            return "InterstitialAds";
        case ADS_TYPE_CROSSPROMO:
            return "CrosspromoAds";
        case ADS_TYPE_REWARDED:
            return "RewardedAds";
        case ADS_TYPE_NATIVE:
            return "NativeAds";
        default:
            return "UnknownAds";
    }
}

AdsBackend* AdsKind::backend() {
    AdsBackend* installed = AdsManager::getInstance()->getBackend();
    // The flag lives in the handle and is not cleared here, so a back end that is taken away again
    // later gives no second warning for this kind.
    if (!installed && !m_bMissingBackendLogged) {
        m_bMissingBackendLogged = true;
        engine::log("from jni", engine::LogPriority::Warn, "%s: no ads back end installed",
                    adsTypeName(m_type));
    }
    return installed;
}

void AdsKind::preload() {
    if (AdsBackend* b = backend()) {
        b->preload(m_type);
    }
}

void AdsKind::setAutoShow(bool autoShow) {
    if (AdsBackend* b = backend()) {
        b->setAutoShow(m_type, autoShow);
    }
}

bool AdsKind::isAutoShow() {
    AdsBackend* b = backend();
    return b && b->isAutoShow(m_type);
}

void AdsKind::setDebugMode(bool debug) {
    if (AdsBackend* b = backend()) {
        b->setDebugMode(m_type, debug);
    }
}

void BannerLikeAds::show() {
    if (AdsBackend* b = backend()) {
        // The answer is dropped because a back end always says true for banner-like kinds.
        b->show(m_type);
    }
}

void BannerLikeAds::setVisible(bool visible) {
    if (AdsBackend* b = backend()) {
        b->setVisible(m_type, visible);
    }
}

void BannerLikeAds::remove() {
    if (AdsBackend* b = backend()) {
        b->remove(m_type);
    }
}

bool FullScreenAds::show() {
    AdsBackend* b = backend();
    // False means either no back end or no ad on screen; the caller cannot tell which.
    return b && b->show(m_type);
}

bool FullScreenAds::isPreloaded() {
    AdsBackend* b = backend();
    return b && b->isPreloaded(m_type);
}
