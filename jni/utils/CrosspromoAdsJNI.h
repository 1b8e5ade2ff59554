// The Java object of the cross-promotion ad (com.common.android.ads.jni.CrosspromoAdsJni) and its
// methods.
#pragma once

#include "AdsJni.h"
#include "Classes/SingleTon.h"

class CrosspromoAdsJNI : public AdsJni, public SingleTon<CrosspromoAdsJNI> {
private:
    friend class SingleTon<CrosspromoAdsJNI>;
    CrosspromoAdsJNI();
};
