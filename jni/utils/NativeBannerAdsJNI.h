// The Java object of the native banner ad (com.common.android.ads.jni.NativeBannerAdsJni) and its
// methods.
#pragma once

#include "AdsJni.h"

class NativeBannerAdsJNI : public AdsJni {
public:
    static NativeBannerAdsJNI* getInstance();

private:
    NativeBannerAdsJNI();
};
