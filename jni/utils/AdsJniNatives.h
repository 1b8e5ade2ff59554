// The natives every ad kind's Java class declares, defined once for all kinds. For Java class
// com.common.android.ads.jni.<JavaClass>, kind singleton <Singleton> and AdsManager event
// prefix <Event>, ADS_JNI_KIND_NATIVES defines the exported
//   Java_com_common_android_ads_jni_<JavaClass>_nativeInit(JNIEnv*, jobject)
//     the singleton takes the Java object, and the Android back end is installed;
//   Java_com_common_android_ads_jni_<JavaClass>_nativeOn<Event>Loaded(JNIEnv*, jobject)
//   ..._nativeOn<Event>Failed(JNIEnv*, jobject, jstring error)
//   ..._nativeOn<Event>Clicked(JNIEnv*, jobject)
//   ..._nativeOn<Event>Expanded(JNIEnv*, jobject)
//   ..._nativeOn<Event>Collapsed(JNIEnv*, jobject)
//     each passed to AdsManager::on<Event>Loaded() and so on.
// Use it once, at file scope, in the kind's source file.
#pragma once

#include <jni.h>

#include "AdsJni.h"
#include "AndroidAdsBackend.h"
#include "Classes/ads/AdsManager.h"
#include "JniSupport.h"

inline void initAdsJniKind(AdsJni* kind, JNIEnv* env, jobject javaObject) {
    kind->init(env, javaObject);
    AndroidAdsBackend::install();
}

#define ADS_JNI_KIND_NATIVES(JavaClass, Singleton, Event)                                          \
    extern "C" {                                                                                   \
    JNIEXPORT void JNICALL                                                                         \
        Java_com_common_android_ads_jni_##JavaClass##_nativeInit(JNIEnv* env, jobject thiz) {      \
        initAdsJniKind(Singleton::getInstance(), env, thiz);                                       \
    }                                                                                              \
    JNIEXPORT void JNICALL                                                                         \
        Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Loaded(JNIEnv*, jobject) {  \
        AdsManager::getInstance()->on##Event##Loaded();                                            \
    }                                                                                              \
    JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Failed(  \
        JNIEnv* env, jobject, jstring error) {                                                     \
        AdsManager::getInstance()->on##Event##Failed(JniSupport::toUtf8(env, error));              \
    }                                                                                              \
    JNIEXPORT void JNICALL                                                                         \
        Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Clicked(JNIEnv*, jobject) { \
        AdsManager::getInstance()->on##Event##Clicked();                                           \
    }                                                                                              \
    JNIEXPORT void JNICALL                                                                         \
        Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Expanded(JNIEnv*,           \
                                                                                jobject) {         \
        AdsManager::getInstance()->on##Event##Expanded();                                          \
    }                                                                                              \
    JNIEXPORT void JNICALL                                                                         \
        Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Collapsed(JNIEnv*,          \
                                                                                 jobject) {        \
        AdsManager::getInstance()->on##Event##Collapsed();                                         \
    }                                                                                              \
    }
