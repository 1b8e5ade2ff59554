#include "RewardedAdsJNI.h"

#include "AdsManager.h"
#include "AndroidAdsBackend.h"
#include "JniSupport.h"

RewardedAdsJNI* RewardedAdsJNI::getInstance() {
    static RewardedAdsJNI* instance = new RewardedAdsJNI();
    return instance;
}

RewardedAdsJNI::RewardedAdsJNI()
    : AdsJni("RewardedAds", {{kPreload, "preload", "()V"},
                             {kSetAutoShow, "setAutoShow", "(Z)V"},
                             {kShow, "show", "()Z"},
                             {kIsAutoShow, "isAutoShow", "()Z"},
                             {kIsPreloaded, "isPreloaded", "()Z"},
                             {kSetDebugMode, "setDebugMode", "(Z)V"}}) {}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeInit(JNIEnv* env,
                                                                                 jobject thiz) {
    RewardedAdsJNI::getInstance()->init(env, thiz);
    AndroidAdsBackend::install();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedLoaded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onRewardedLoaded();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedFailed(
    JNIEnv* env, jobject, jstring error) {
    AdsManager::getInstance()->onRewardedFailed(JniSupport::toUtf8(env, error));
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedClicked(JNIEnv*, jobject) {
    AdsManager::getInstance()->onRewardedClicked();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedExpanded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onRewardedExpanded();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewardedCollapsed(JNIEnv*, jobject) {
    AdsManager::getInstance()->onRewardedCollapsed();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(
    JNIEnv* env, jobject, jstring item, jint amount, jboolean isSkipped) {
    AdsManager::getInstance()->onRewarded(JniSupport::toUtf8(env, item), amount,
                                          isSkipped == JNI_TRUE);
}

}  // extern "C"
