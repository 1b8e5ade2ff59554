// The Java object of the banner ad (com.common.android.ads.jni.BannerAdsJni) and its methods.
#pragma once

#include "AdsJni.h"
#include "Classes/SingleTon.h"

class BannerAdsJNI : public AdsJni, public SingleTon<BannerAdsJNI> {
private:
    friend class SingleTon<BannerAdsJNI>;
    BannerAdsJNI();
};
