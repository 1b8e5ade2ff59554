// The Java object of the banner ad (com.common.android.ads.jni.BannerAdsJni) and its methods.
#pragma once

#include "AdsJni.h"

class BannerAdsJNI : public AdsJni {
public:
    static BannerAdsJNI* getInstance();

private:
    BannerAdsJNI();
};
