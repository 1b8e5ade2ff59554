/*
 * Ties the native banner kind to bannerLikeMethods(true) and defines its natives.
 */
#include "NativeBannerAdsJNI.h"

#include "AdsJniNatives.h"

NativeBannerAdsJNI::NativeBannerAdsJNI() : AdsJni("NativeBannerAds", bannerLikeMethods(true)) {}

ADS_JNI_KIND_NATIVES(NativeBannerAdsJni, NativeBannerAdsJNI, NativeAds)
