#include "InterstitialAdsJNI.h"

#include "AdsJniNatives.h"

InterstitialAdsJNI* InterstitialAdsJNI::getInstance() {
    static InterstitialAdsJNI* instance = new InterstitialAdsJNI();
    return instance;
}

InterstitialAdsJNI::InterstitialAdsJNI() : AdsJni("InterstitialAds", fullScreenMethods()) {}

ADS_JNI_KIND_NATIVES(InterstitialAdsJni, InterstitialAdsJNI, Interstitial)
