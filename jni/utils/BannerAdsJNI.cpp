#include "BannerAdsJNI.h"

#include "AdsJniNatives.h"

BannerAdsJNI* BannerAdsJNI::getInstance() {
    static BannerAdsJNI* instance = new BannerAdsJNI();
    return instance;
}

BannerAdsJNI::BannerAdsJNI() : AdsJni("BannerAds", bannerLikeMethods(true)) {}

ADS_JNI_KIND_NATIVES(BannerAdsJni, BannerAdsJNI, Banner)
