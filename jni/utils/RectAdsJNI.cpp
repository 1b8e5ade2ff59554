#include "RectAdsJNI.h"

#include "AdsManager.h"
#include "AndroidAdsBackend.h"
#include "JniSupport.h"

RectAdsJNI* RectAdsJNI::getInstance() {
    static RectAdsJNI* instance = new RectAdsJNI();
    return instance;
}

RectAdsJNI::RectAdsJNI()
    : AdsJni("RectAds", {{kPreload, "preload", "()V"},
                         {kSetAutoShow, "setAutoShow", "(Z)V"},
                         {kShow, "show", "()V"},
                         {kIsAutoShow, "isAutoShow", "()Z"},
                         {kSetVisible, "setVisible", "(Z)V"},
                         {kRemove, "remove", "()V"},
                         {kSetDebugMode, "setDebugMode", "(Z)V"}}) {}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeInit(JNIEnv* env,
                                                                             jobject thiz) {
    RectAdsJNI::getInstance()->init(env, thiz);
    AndroidAdsBackend::install();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectLoaded(JNIEnv*,
                                                                                     jobject) {
    AdsManager::getInstance()->onRectLoaded();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectFailed(JNIEnv* env, jobject, jstring error) {
    AdsManager::getInstance()->onRectFailed(JniSupport::toUtf8(env, error));
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectClicked(JNIEnv*,
                                                                                      jobject) {
    AdsManager::getInstance()->onRectClicked();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectExpanded(JNIEnv*,
                                                                                       jobject) {
    AdsManager::getInstance()->onRectExpanded();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeOnRectCollapsed(JNIEnv*,
                                                                                        jobject) {
    AdsManager::getInstance()->onRectCollapsed();
}

}  // extern "C"
