// The Java object of the rect ad (com.common.android.ads.jni.RectAdsJni) and its methods.
#pragma once

#include "AdsJni.h"

class RectAdsJNI : public AdsJni {
public:
    static RectAdsJNI* getInstance();

private:
    RectAdsJNI();
};
