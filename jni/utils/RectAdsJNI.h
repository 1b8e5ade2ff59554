// The Java object of the rect ad (com.common.android.ads.jni.RectAdsJni) and its methods.
#pragma once

#include "AdsJni.h"
#include "Classes/SingleTon.h"

class RectAdsJNI : public AdsJni, public SingleTon<RectAdsJNI> {
private:
    friend class SingleTon<RectAdsJNI>;
    RectAdsJNI();
};
