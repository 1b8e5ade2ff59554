// The Java object of the cross-promotion ad (com.common.android.ads.jni.CrosspromoAdsJni) and its
// methods.
#pragma once

#include "AdsJni.h"

class CrosspromoAdsJNI : public AdsJni {
public:
    static CrosspromoAdsJNI* getInstance();

private:
    CrosspromoAdsJNI();
};
