#include "CrosspromoAdsJNI.h"

#include "AdsManager.h"
#include "AndroidAdsBackend.h"
#include "JniSupport.h"

CrosspromoAdsJNI* CrosspromoAdsJNI::getInstance() {
    static CrosspromoAdsJNI* instance = new CrosspromoAdsJNI();
    return instance;
}

CrosspromoAdsJNI::CrosspromoAdsJNI()
    : AdsJni("CrosspromoAds", {{kPreload, "preload", "()V"},
                               {kSetAutoShow, "setAutoShow", "(Z)V"},
                               {kShow, "show", "()Z"},
                               {kIsAutoShow, "isAutoShow", "()Z"},
                               {kIsPreloaded, "isPreloaded", "()Z"},
                               {kSetDebugMode, "setDebugMode", "(Z)V"}}) {}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeInit(JNIEnv* env,
                                                                                   jobject thiz) {
    CrosspromoAdsJNI::getInstance()->init(env, thiz);
    AndroidAdsBackend::install();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoLoaded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onCrosspromoLoaded();
}

JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed(
    JNIEnv* env, jobject, jstring error) {
    AdsManager::getInstance()->onCrosspromoFailed(JniSupport::toUtf8(env, error));
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoClicked(JNIEnv*, jobject) {
    AdsManager::getInstance()->onCrosspromoClicked();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded(JNIEnv*, jobject) {
    AdsManager::getInstance()->onCrosspromoExpanded();
}

JNIEXPORT void JNICALL
Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed(JNIEnv*, jobject) {
    AdsManager::getInstance()->onCrosspromoCollapsed();
}

}  // extern "C"
