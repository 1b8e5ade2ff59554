/*
 * Ties the cross-promotion kind to fullScreenMethods() and defines its natives.
 */
#include "CrosspromoAdsJNI.h"

#include "AdsJniNatives.h"

CrosspromoAdsJNI::CrosspromoAdsJNI() : AdsJni("CrosspromoAds", fullScreenMethods()) {}

ADS_JNI_KIND_NATIVES(CrosspromoAdsJni, CrosspromoAdsJNI, Crosspromo)
