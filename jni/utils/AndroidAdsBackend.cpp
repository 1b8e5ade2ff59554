/*
 * Carries each ad call from the shared ads code to the Java-side singleton of the ad kind named in
 * the call. The overrides share one path: jniFor picks the singleton for the type, and the call is
 * forwarded to it. A type without a singleton makes commands do nothing and questions answer
 * false. AdsManager reaches this class only after install has handed it over.
 */
#include "AndroidAdsBackend.h"

#include "BannerAdsJNI.h"
#include "Classes/ads/AdsManager.h"
#include "CrosspromoAdsJNI.h"
#include "InterstitialAdsJNI.h"
#include "NativeBannerAdsJNI.h"
#include "RectAdsJNI.h"
#include "RewardedAdsJNI.h"

void AndroidAdsBackend::install() {
    // Built on the first call and never deleted, so the pointer AdsManager holds stays valid;
    // later calls hand over the same instance again.
    static AndroidAdsBackend* instance = new AndroidAdsBackend();
    AdsManager::getInstance()->setBackend(instance);
}

AdsJni* AndroidAdsBackend::jniFor(ADS_TYPE type) {
    switch (type) {
        case ADS_TYPE_BANNER:
            return BannerAdsJNI::getInstance();
        case ADS_TYPE_RECT:
            return RectAdsJNI::getInstance();
        case ADS_TYPE_INTERSTITIAL:
            return InterstitialAdsJNI::getInstance();
        case ADS_TYPE_CROSSPROMO:
            return CrosspromoAdsJNI::getInstance();
        case ADS_TYPE_REWARDED:
            return RewardedAdsJNI::getInstance();
        case ADS_TYPE_NATIVE:
            return NativeBannerAdsJNI::getInstance();
    }
    // Reached when the value matches no case above, so callers must check for null before using
    // the result.
    return nullptr;
}

void AndroidAdsBackend::preload(ADS_TYPE type) {
    if (AdsJni* jni = jniFor(type)) {
        jni->preload();
    }
}

bool AndroidAdsBackend::show(ADS_TYPE type) {
    AdsJni* jni = jniFor(type);
    return jni && jni->show();
}

void AndroidAdsBackend::setAutoShow(ADS_TYPE type, bool autoShow) {
    if (AdsJni* jni = jniFor(type)) {
        jni->setAutoShow(autoShow);
    }
}

bool AndroidAdsBackend::isAutoShow(ADS_TYPE type) {
    AdsJni* jni = jniFor(type);
    return jni && jni->isAutoShow();
}

bool AndroidAdsBackend::isPreloaded(ADS_TYPE type) {
    AdsJni* jni = jniFor(type);
    return jni && jni->isPreloaded();
}

void AndroidAdsBackend::setVisible(ADS_TYPE type, bool visible) {
    if (AdsJni* jni = jniFor(type)) {
        jni->setVisible(visible);
    }
}

void AndroidAdsBackend::remove(ADS_TYPE type) {
    if (AdsJni* jni = jniFor(type)) {
        jni->remove();
    }
}

void AndroidAdsBackend::setDebugMode(ADS_TYPE type, bool debug) {
    if (AdsJni* jni = jniFor(type)) {
        jni->setDebugMode(debug);
    }
}

void AndroidAdsBackend::setLayout(ADS_TYPE type, int layout) {
    if (AdsJni* jni = jniFor(type)) {
        jni->setLayout(layout);
    }
}
