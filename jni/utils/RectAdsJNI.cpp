/*
 * Ties the rect kind to bannerLikeMethods(false) and defines its natives.
 */
#include "RectAdsJNI.h"

#include "AdsJniNatives.h"

RectAdsJNI::RectAdsJNI() : AdsJni("RectAds", bannerLikeMethods(false)) {}

ADS_JNI_KIND_NATIVES(RectAdsJni, RectAdsJNI, Rect)
