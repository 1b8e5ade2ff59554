#include "NativeBannerAdsJNI.h"

#include "AdsManager.h"
#include "AndroidAdsBackend.h"
#include "JniSupport.h"

NativeBannerAdsJNI* NativeBannerAdsJNI::getInstance() {
    static NativeBannerAdsJNI* instance = new NativeBannerAdsJNI();
    return instance;
}

NativeBannerAdsJNI::NativeBannerAdsJNI()
    : AdsJni("NativeBannerAds", {{kPreload, "preload", "()V"},
                                 {kSetAutoShow, "setAutoShow", "(Z)V"},
                                 {kShow, "show", "()V"},
                                 {kIsAutoShow, "isAutoShow", "()Z"},
                                 {kSetVisible, "setVisible", "(Z)V"},
                                 {kRemove, "remove", "()V"},
                                 {kSetDebugMode, "setDebugMode", "(Z)V"},
                                 {kSetLayout, "setLayout", "(I)V"}}) {}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeInit(JNIEnv* env,
                                                                                     jobject thiz) {
    NativeBannerAdsJNI::getInstance()->init(env, thiz);
    AndroidAdsBackend::install();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsLoaded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onNativeAdsLoaded();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsFailed(
    JNIEnv* env, jobject, jstring error) {
    AdsManager::getInstance()->onNativeAdsFailed(JniSupport::toUtf8(env, error));
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsClicked(JNIEnv*, jobject) {
    AdsManager::getInstance()->onNativeAdsClicked();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsExpanded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onNativeAdsExpanded();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeOnNativeAdsCollapsed(JNIEnv*, jobject) {
    AdsManager::getInstance()->onNativeAdsCollapsed();
}

}  // extern "C"
