// The Java object of the interstitial ad (com.common.android.ads.jni.InterstitialAdsJni) and its
// methods.
#pragma once

#include "AdsJni.h"
#include "Classes/SingleTon.h"

class InterstitialAdsJNI : public AdsJni, public SingleTon<InterstitialAdsJNI> {
private:
    friend class SingleTon<InterstitialAdsJNI>;
    InterstitialAdsJNI();
};
