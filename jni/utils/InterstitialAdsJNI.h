// The Java object of the interstitial ad (com.common.android.ads.jni.InterstitialAdsJni) and its
// methods.
#pragma once

#include "AdsJni.h"

class InterstitialAdsJNI : public AdsJni {
public:
    static InterstitialAdsJNI* getInstance();

private:
    InterstitialAdsJNI();
};
