#include "InterstitialAdsJNI.h"

#include "AdsManager.h"
#include "AndroidAdsBackend.h"
#include "JniSupport.h"

InterstitialAdsJNI* InterstitialAdsJNI::getInstance() {
    static InterstitialAdsJNI* instance = new InterstitialAdsJNI();
    return instance;
}

InterstitialAdsJNI::InterstitialAdsJNI()
    : AdsJni("InterstitialAds", {{kPreload, "preload", "()V"},
                                 {kSetAutoShow, "setAutoShow", "(Z)V"},
                                 {kShow, "show", "()Z"},
                                 {kIsAutoShow, "isAutoShow", "()Z"},
                                 {kIsPreloaded, "isPreloaded", "()Z"},
                                 {kSetDebugMode, "setDebugMode", "(Z)V"}}) {}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(JNIEnv* env,
                                                                                     jobject thiz) {
    InterstitialAdsJNI::getInstance()->init(env, thiz);
    AndroidAdsBackend::install();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onInterstitialLoaded();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(JNIEnv* env, jobject,
                                                                              jstring error) {
    AdsManager::getInstance()->onInterstitialFailed(JniSupport::toUtf8(env, error));
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialClicked(JNIEnv*, jobject) {
    AdsManager::getInstance()->onInterstitialClicked();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onInterstitialExpanded();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(JNIEnv*, jobject) {
    AdsManager::getInstance()->onInterstitialCollapsed();
}

}  // extern "C"
