#include "RectAdsJNI.h"

#include "AdsJniNatives.h"

RectAdsJNI* RectAdsJNI::getInstance() {
    static RectAdsJNI* instance = new RectAdsJNI();
    return instance;
}

RectAdsJNI::RectAdsJNI() : AdsJni("RectAds", bannerLikeMethods(false)) {}

ADS_JNI_KIND_NATIVES(RectAdsJni, RectAdsJNI, Rect)
