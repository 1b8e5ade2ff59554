/*
 * Gives the rewarded kind its full-screen method set and exports its natives, adding to the common
 * ones a callback that passes the item, amount and skipped flag to AdsManager.
 */
#include "RewardedAdsJNI.h"

#include "AdsJniNatives.h"
#include "Classes/ads/AdsManager.h"
#include "JniSupport.h"

RewardedAdsJNI::RewardedAdsJNI() : AdsJni("RewardedAds", fullScreenMethods()) {}

ADS_JNI_KIND_NATIVES(RewardedAdsJni, RewardedAdsJNI, Rewarded)

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(
    JNIEnv* env, jobject, jstring item, jint amount, jboolean isSkipped) {
    AdsManager::getInstance()->onRewarded(JniSupport::toUtf8(env, item), amount,
                                          isSkipped == JNI_TRUE);
}

}  // extern "C"
