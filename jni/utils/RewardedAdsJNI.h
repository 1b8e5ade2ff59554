// The Java object of the rewarded ad (com.common.android.ads.jni.RewardedAdsJni) and its methods.
#pragma once

#include "AdsJni.h"
#include "Classes/SingleTon.h"

class RewardedAdsJNI : public AdsJni, public SingleTon<RewardedAdsJNI> {
private:
    friend class SingleTon<RewardedAdsJNI>;
    RewardedAdsJNI();
};
