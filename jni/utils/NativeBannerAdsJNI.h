// The Java object of the native banner ad (com.common.android.ads.jni.NativeBannerAdsJni) and its
// methods.
#pragma once

#include "AdsJni.h"
#include "Classes/SingleTon.h"

class NativeBannerAdsJNI : public AdsJni, public SingleTon<NativeBannerAdsJNI> {
private:
    friend class SingleTon<NativeBannerAdsJNI>;
    NativeBannerAdsJNI();
};
