/*
 * Ties the banner kind to bannerLikeMethods(true) and defines its natives.
 */
#include "BannerAdsJNI.h"

#include "AdsJniNatives.h"

BannerAdsJNI::BannerAdsJNI() : AdsJni("BannerAds", bannerLikeMethods(true)) {}

ADS_JNI_KIND_NATIVES(BannerAdsJni, BannerAdsJNI, Banner)
