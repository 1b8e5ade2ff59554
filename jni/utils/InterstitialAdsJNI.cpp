/*
 * Ties the interstitial kind to fullScreenMethods() and defines its natives.
 */
#include "InterstitialAdsJNI.h"

#include "AdsJniNatives.h"

InterstitialAdsJNI::InterstitialAdsJNI() : AdsJni("InterstitialAds", fullScreenMethods()) {}

ADS_JNI_KIND_NATIVES(InterstitialAdsJni, InterstitialAdsJNI, Interstitial)
