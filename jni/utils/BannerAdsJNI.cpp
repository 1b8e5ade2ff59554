#include "BannerAdsJNI.h"

#include "AdsManager.h"
#include "AndroidAdsBackend.h"
#include "JniSupport.h"

BannerAdsJNI* BannerAdsJNI::getInstance() {
    static BannerAdsJNI* instance = new BannerAdsJNI();
    return instance;
}

BannerAdsJNI::BannerAdsJNI()
    : AdsJni("BannerAds", {{kPreload, "preload", "()V"},
                           {kSetAutoShow, "setAutoShow", "(Z)V"},
                           {kShow, "show", "()V"},
                           {kIsAutoShow, "isAutoShow", "()Z"},
                           {kSetVisible, "setVisible", "(Z)V"},
                           {kRemove, "remove", "()V"},
                           {kSetDebugMode, "setDebugMode", "(Z)V"},
                           {kSetLayout, "setLayout", "(I)V"}}) {}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv* env,
                                                                               jobject thiz) {
    BannerAdsJNI::getInstance()->init(env, thiz);
    AndroidAdsBackend::install();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(JNIEnv*,
                                                                                         jobject) {
    AdsManager::getInstance()->onBannerLoaded();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerFailed(
    JNIEnv* env, jobject, jstring error) {
    AdsManager::getInstance()->onBannerFailed(JniSupport::toUtf8(env, error));
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerClicked(JNIEnv*,
                                                                                          jobject) {
    AdsManager::getInstance()->onBannerClicked();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerExpanded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onBannerExpanded();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerCollapsed(JNIEnv*, jobject) {
    AdsManager::getInstance()->onBannerCollapsed();
}

}  // extern "C"
