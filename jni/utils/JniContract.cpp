/*
 * Builds two sorted lists without duplicates that describe the JNI boundary: the Java methods that
 * native code calls and the natives it exports. The first is gathered from the method tables of
 * the ad kinds, SystemFunctionManager_Android and the engine. The second comes from macro rows for
 * the ad kinds, three rows written by hand and the engine's activity natives. Class names from the
 * engine are brought to the dotted form first, so that entries from all sources compare alike.
 */
#include "JniContract.h"

#include <jni.h>

#include <algorithm>
#include <tuple>

#include "BannerAdsJNI.h"
#include "CrosspromoAdsJNI.h"
#include "InterstitialAdsJNI.h"
#include "NativeBannerAdsJNI.h"
#include "RectAdsJNI.h"
#include "RewardedAdsJNI.h"
#include "SystemFunctionManager_Android.h"
#include "engine/backend/android/AndroidNatives.h"

// Repeats the prototypes of the functions that ADS_JNI_KIND_NATIVES defines, so that the table
// rows can take their addresses. The names must match that macro exactly. Because extern "C" names
// carry no parameter types, a wrong parameter list here would not show up when linking.
#define ADS_JNI_NATIVE_DECLARATIONS(JavaClass, Event)                                              \
    JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##JavaClass##_nativeInit(JNIEnv*,       \
                                                                                    jobject);      \
    JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Loaded(  \
        JNIEnv*, jobject);                                                                         \
    JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Failed(  \
        JNIEnv*, jobject, jstring);                                                                \
    JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Clicked( \
        JNIEnv*, jobject);                                                                         \
    JNIEXPORT void JNICALL                                                                         \
        Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Expanded(JNIEnv*, jobject); \
    JNIEXPORT void JNICALL                                                                         \
        Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Collapsed(JNIEnv*,          \
                                                                                 jobject);

// Gives six table rows for one kind, the last without a comma so that the user of the macro writes
// it. The adjacent literals are joined by the compiler: for Banner, "nativeOn" "Banner" "Loaded"
// becomes "nativeOnBannerLoaded". Failed alone has a string parameter, hence its different
// signature.
#define ADS_JNI_NATIVE_ENTRIES(JavaClass, Event)                                           \
    {"com.common.android.ads.jni." #JavaClass, "nativeInit", "()V",                        \
     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_##JavaClass##_nativeInit)},  \
        {"com.common.android.ads.jni." #JavaClass, "nativeOn" #Event "Loaded", "()V",      \
         reinterpret_cast<void*>(                                                          \
             &Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Loaded)},     \
        {"com.common.android.ads.jni." #JavaClass, "nativeOn" #Event "Failed",             \
         "(Ljava/lang/String;)V",                                                          \
         reinterpret_cast<void*>(                                                          \
             &Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Failed)},     \
        {"com.common.android.ads.jni." #JavaClass, "nativeOn" #Event "Clicked", "()V",     \
         reinterpret_cast<void*>(                                                          \
             &Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Clicked)},    \
        {"com.common.android.ads.jni." #JavaClass, "nativeOn" #Event "Expanded", "()V",    \
         reinterpret_cast<void*>(                                                          \
             &Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Expanded)},   \
    {                                                                                      \
        "com.common.android.ads.jni." #JavaClass, "nativeOn" #Event "Collapsed", "()V",    \
            reinterpret_cast<void*>(                                                       \
                &Java_com_common_android_ads_jni_##JavaClass##_nativeOn##Event##Collapsed) \
    }

extern "C" {
// Each pair must be the one given to ADS_JNI_KIND_NATIVES in the kind's source file. The event of
// NativeBannerAdsJni is NativeAds, so its natives are named nativeOnNativeAdsLoaded and so on.
ADS_JNI_NATIVE_DECLARATIONS(BannerAdsJni, Banner)
ADS_JNI_NATIVE_DECLARATIONS(RectAdsJni, Rect)
ADS_JNI_NATIVE_DECLARATIONS(InterstitialAdsJni, Interstitial)
ADS_JNI_NATIVE_DECLARATIONS(CrosspromoAdsJni, Crosspromo)
ADS_JNI_NATIVE_DECLARATIONS(RewardedAdsJni, Rewarded)
ADS_JNI_NATIVE_DECLARATIONS(NativeBannerAdsJni, NativeAds)
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(
    JNIEnv*, jobject, jstring, jint, jboolean);
JNIEXPORT void JNICALL Java_com_common_android_jni_PlatformServicesJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_jni_PlatformServicesJni_nativeDestroy(JNIEnv*,
                                                                                     jobject);
}

namespace {

// Turns a class name with slashes into the form the entries use: "a/b/C" becomes "a.b.C". A name
// that already has dots comes back unchanged.
std::string dotted(const char* slashed) {
    std::string name = slashed;
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

// Adds one kind's method table to out; javaClass is given without its package. The function field
// stays null, as these methods are implemented in Java.
void addAds(std::vector<JniContractEntry>& out, const char* javaClass, const AdsJni& kind) {
    for (const AdsJni::JavaMethod& m : kind.javaMethods())
        out.push_back(
            {std::string("com.common.android.ads.jni.") + javaClass, m.name, m.signature});
}

// std::unique removes only neighbouring equals, so the sort has to come first. Entries that differ
// only in function count as equal, and just one of them is kept.
void sortUnique(std::vector<JniContractEntry>& entries) {
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
}

}  // namespace

// Orders by class, then name, then signature, which puts overloads next to each other. The
// function pointer is left out; operator== must compare the same fields, or sortUnique would miss
// duplicates.
bool JniContractEntry::operator<(const JniContractEntry& other) const {
    return std::tie(javaClass, name, signature) <
           std::tie(other.javaClass, other.name, other.signature);
}

bool JniContractEntry::operator==(const JniContractEntry& other) const {
    return javaClass == other.javaClass && name == other.name && signature == other.signature;
}

// The ad kinds are listed by hand, so a new kind has to be added here, in nativesExported and in
// the declarations above.
std::vector<JniContractEntry> javaMethodsCalled() {
    std::vector<JniContractEntry> all;
    addAds(all, "BannerAdsJni", *BannerAdsJNI::getInstance());
    addAds(all, "RectAdsJni", *RectAdsJNI::getInstance());
    addAds(all, "InterstitialAdsJni", *InterstitialAdsJNI::getInstance());
    addAds(all, "CrosspromoAdsJni", *CrosspromoAdsJNI::getInstance());
    addAds(all, "RewardedAdsJni", *RewardedAdsJNI::getInstance());
    addAds(all, "NativeBannerAdsJni", *NativeBannerAdsJNI::getInstance());
    // This table names rating with "()V" twice, for two operations; sortUnique reduces them to one
    // entry.
    for (const auto& m : SystemFunctionManager_Android::javaMethods())
        all.push_back({"com.common.android.jni.PlatformServicesJni", m.name, m.signature});
    for (const engine::android::JavaMethod& m : engine::android::engineJavaMethods())
        all.push_back({dotted(m.javaClass), m.name, m.signature});
    sortUnique(all);
    return all;
}

// A signature written by hand has to agree with the C++ parameters: "(Ljava/lang/String;IZ)V"
// stands for jstring, jint and jboolean, returning void.
std::vector<JniContractEntry> nativesExported() {
    std::vector<JniContractEntry> all = {
        ADS_JNI_NATIVE_ENTRIES(BannerAdsJni, Banner),
        ADS_JNI_NATIVE_ENTRIES(RectAdsJni, Rect),
        ADS_JNI_NATIVE_ENTRIES(InterstitialAdsJni, Interstitial),
        ADS_JNI_NATIVE_ENTRIES(CrosspromoAdsJni, Crosspromo),
        ADS_JNI_NATIVE_ENTRIES(RewardedAdsJni, Rewarded),
        ADS_JNI_NATIVE_ENTRIES(NativeBannerAdsJni, NativeAds),
        {"com.common.android.ads.jni.RewardedAdsJni", "nativeOnRewarded", "(Ljava/lang/String;IZ)V",
         reinterpret_cast<void*>(&Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded)},
        {"com.common.android.jni.PlatformServicesJni", "nativeInit", "()V",
         reinterpret_cast<void*>(&Java_com_common_android_jni_PlatformServicesJni_nativeInit)},
        {"com.common.android.jni.PlatformServicesJni", "nativeDestroy", "()V",
         reinterpret_cast<void*>(&Java_com_common_android_jni_PlatformServicesJni_nativeDestroy)},
    };
    // The engine supplies its own function pointers, so its natives need no declarations here.
    for (const engine::android::NativeMethod& n : engine::android::activityNatives())
        all.push_back({dotted(n.javaClass), n.name, n.signature, n.function});
    sortUnique(all);
    return all;
}

// Joins class and name and then replaces the dots, so PlatformServicesJni's nativeInit gives
// "Java_com_common_android_jni_PlatformServicesJni_nativeInit". The signature plays no part, so
// two overloads of a native would get the same symbol.
std::string nativeSymbolName(const JniContractEntry& native) {
    // The names here have no underscores or other characters that JNI escapes.
    std::string symbol = "Java_" + native.javaClass + "_" + native.name;
    std::replace(symbol.begin(), symbol.end(), '.', '_');
    return symbol;
}
