// The Java object of the rewarded ad (com.common.android.ads.jni.RewardedAdsJni) and its methods.
#pragma once

#include "AdsJni.h"

class RewardedAdsJNI : public AdsJni {
public:
    static RewardedAdsJNI* getInstance();

private:
    RewardedAdsJNI();
};
