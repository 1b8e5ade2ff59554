/*
 * Runs the native ad classes against Java doubles in a JVM and checks traffic in both directions.
 * The fixture starts one double per ad kind, so calls made through AdsManager or a single ad class
 * come back as text from Jvm::takeJavaCalls, which also empties the list. Events go the other way:
 * a double's fire methods enter the natives, and a delegate set on the manager turns them into
 * strings. The manager and its bindings are process-wide, so their state is reset around each
 * test. The last tests bind unsuitable objects and check that the kind concerned goes quiet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ProcessState.h"
#include "Classes/ads/AdsManager.h"
#include "Classes/ads/CrosspromoAds.h"
#include "Classes/ads/InterstitialAds.h"
#include "Classes/ads/NativeAds.h"
#include "Classes/ads/RewardedAds.h"
#include "support/Jvm.h"

extern "C" {
// Declared here so that tests can hand these natives an object of their own choosing, even null,
// without going through a double's start().
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RectAdsJni_nativeInit(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit(JNIEnv*,
                                                                                     jobject);
}

namespace {

using jnitest::Jvm;
using Calls = std::vector<std::string>;

// Flattens each callback to one string, so a single vector comparison checks kind, arguments and
// order together.
class RecordingDelegate : public AdsManagerDelegate {
public:
    Calls events;
    void onAdsLoaded(ADS_TYPE type) override { add("loaded", type); }
    void onAdsLoadFailed(std::string error, ADS_TYPE type) override {
        add("failed(" + error + ")", type);
    }
    void onAdsClicked(ADS_TYPE type) override { add("clicked", type); }
    void onAdsExpanded(ADS_TYPE type) override { add("expanded", type); }
    void onAdsCollapsed(ADS_TYPE type) override { add("collapsed", type); }
    // This callback carries no ad type, so its text has no kind in front: 25 coins, skipped, gives
    // "rewarded(coins,25,true)".
    void onAdsRewarded(std::string item, int amount, bool isSkipped) override {
        events.push_back("rewarded(" + item + "," + std::to_string(amount) + "," +
                         (isSkipped ? "true" : "false") + ")");
    }

private:
    void add(const std::string& what, ADS_TYPE type) {
        events.push_back(std::string(adsTypeName(type)) + " " + what);
    }
};

struct Kind {
    const char* javaClass;
    ADS_TYPE type;
};

// The order matters: doubles is filled in this order, the accessors below use fixed indexes into
// it, and the event test pairs doubles[i] with kKinds[i].
const Kind kKinds[] = {
    {"com/common/android/ads/jni/BannerAdsJni", ADS_TYPE_BANNER},
    {"com/common/android/ads/jni/RectAdsJni", ADS_TYPE_RECT},
    {"com/common/android/ads/jni/InterstitialAdsJni", ADS_TYPE_INTERSTITIAL},
    {"com/common/android/ads/jni/CrosspromoAdsJni", ADS_TYPE_CROSSPROMO},
    {"com/common/android/ads/jni/RewardedAdsJni", ADS_TYPE_REWARDED},
    {"com/common/android/ads/jni/NativeBannerAdsJni", ADS_TYPE_NATIVE},
};

class AdsJniTest : public jnitest::JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        resetGameProcessState();
        for (const Kind& kind : kKinds) {
            jobject object = Jvm::newObject(kind.javaClass);
            // A failure here leaves SetUp early with only some doubles made. TearDown still runs
            // and deletes just those already in the vector.
            ASSERT_NE(object, nullptr) << kind.javaClass;
            Jvm::callVoid(object, "start", "()V");
            doubles.push_back(object);
        }
        // Empties the record so that a test sees only the calls it causes itself.
        Jvm::takeJavaCalls();
    }
    void TearDown() override {
        // The reset comes before the delegate member is destroyed, as the manager was given only
        // its address.
        resetGameProcessState();
        for (jobject object : doubles) {
            Jvm::deleteObject(object);
        }
        JniTest::TearDown();
    }
    static AdsManager* ads() { return AdsManager::getInstance(); }
    jobject banner() const { return doubles[0]; }
    jobject interstitial() const { return doubles[2]; }
    jobject crosspromo() const { return doubles[3]; }
    jobject rewarded() const { return doubles[4]; }

    // Same indexes as kKinds. The fixture owns these objects until TearDown deletes them.
    std::vector<jobject> doubles;
    RecordingDelegate delegate;
};

// Banner and rect get setAutoShow(false) straight after their preload; the other four kinds get
// the preload alone.
TEST_F(AdsJniTest, PreloadAllAdsReachesEveryJavaObjectInOrder) {
    ads()->preloadAllAds();
    EXPECT_EQ(Jvm::takeJavaCalls(),
              (Calls{"BannerAdsJni.preload()", "BannerAdsJni.setAutoShow(false)",
                     "RectAdsJni.preload()", "RectAdsJni.setAutoShow(false)",
                     "InterstitialAdsJni.preload()", "CrosspromoAdsJni.preload()",
                     "RewardedAdsJni.preload()", "NativeBannerAdsJni.preload()"}));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(AdsJniTest, EveryNativeCallReachesItsJavaMethodWithItsArguments) {
    EXPECT_TRUE(ads()->showAds(ADS_TYPE_BANNER));
    ads()->setVisiable(ADS_TYPE_BANNER, false);
    // For a rect, pausing arrives in Java as setVisible(false), the same call that hiding makes.
    ads()->pauseAds(ADS_TYPE_RECT);
    ads()->removeAds(ADS_TYPE_RECT);
    ads()->setLayoutBanner(3);
    NativeAds::getInstance()->setLayout(7);
    EXPECT_TRUE(ads()->showAds(ADS_TYPE_NATIVE));
    ads()->setVisiable(ADS_TYPE_NATIVE, true);
    ads()->removeAds(ADS_TYPE_NATIVE);
    // Passes when isAutoShow() is true, which is what the double answers unless told otherwise.
    EXPECT_FALSE(RewardedAds::getInstance()->isAutoShow() == false);
    EXPECT_FALSE(InterstitialAds::getInstance()->isPreloaded());
    // Changes the double's answer without being recorded itself, so the expected list holds just
    // the two isPreloaded() queries around it.
    Jvm::callVoid(interstitial(), "answerPreloaded", "(Z)V", JNI_TRUE);
    EXPECT_TRUE(InterstitialAds::getInstance()->isPreloaded());
    CrosspromoAds::getInstance()->setAutoShow(true);
    EXPECT_EQ(
        Jvm::takeJavaCalls(),
        (Calls{"BannerAdsJni.show()", "BannerAdsJni.setVisible(false)",
               "RectAdsJni.setVisible(false)", "RectAdsJni.remove()", "BannerAdsJni.setLayout(3)",
               "NativeBannerAdsJni.setLayout(7)", "NativeBannerAdsJni.show()",
               "NativeBannerAdsJni.setVisible(true)", "NativeBannerAdsJni.remove()",
               "RewardedAdsJni.isAutoShow()", "InterstitialAdsJni.isPreloaded()",
               "InterstitialAdsJni.isPreloaded()", "CrosspromoAdsJni.setAutoShow(true)"}));

    // One call on the manager fans out to all six kinds. The earlier takeJavaCalls emptied the
    // list, so only these six remain.
    ads()->setDebugMode(true);
    EXPECT_EQ(
        Jvm::takeJavaCalls(),
        (Calls{"BannerAdsJni.setDebugMode(true)", "RectAdsJni.setDebugMode(true)",
               "InterstitialAdsJni.setDebugMode(true)", "CrosspromoAdsJni.setDebugMode(true)",
               "RewardedAdsJni.setDebugMode(true)", "NativeBannerAdsJni.setDebugMode(true)"}));
}

// The double answers false until answerShow changes it. Both shows reach Java, so the result tells
// what Java returned and not whether the call was made.
TEST_F(AdsJniTest, FullScreenShowAnswersWhatJavaReturns) {
    EXPECT_FALSE(ads()->showAds(ADS_TYPE_CROSSPROMO));
    Jvm::callVoid(crosspromo(), "answerShow", "(Z)V", JNI_TRUE);
    EXPECT_TRUE(ads()->showAds(ADS_TYPE_CROSSPROMO));
    EXPECT_EQ(Jvm::takeJavaCalls(), (Calls{"CrosspromoAdsJni.show()", "CrosspromoAdsJni.show()"}));
}

TEST_F(AdsJniTest, AJavaExceptionIsClearedAndTheCallAnswersFalse) {
    // With the answer set to true first, the false below can come only from the exception. The
    // second show then returns true, so one exception does not disable the kind.
    Jvm::callVoid(interstitial(), "answerShow", "(Z)V", JNI_TRUE);
    Jvm::callVoid(interstitial(), "throwOnNextCall", "()V");
    EXPECT_FALSE(ads()->showAds(ADS_TYPE_INTERSTITIAL));
    // An exception left pending would make most later JNI calls invalid.
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(countJniLines("show: Java exception"), 1);
    EXPECT_TRUE(ads()->showAds(ADS_TYPE_INTERSTITIAL));
}

TEST_F(AdsJniTest, EventsFiredFromJavaReachTheDelegateWithTheirKind) {
    ads()->setDelegate(&delegate);
    Calls expected;
    for (size_t i = 0; i < doubles.size(); ++i) {
        const std::string name = adsTypeName(kKinds[i].type);
        jstring error = env()->NewStringUTF("no fill");
        Jvm::callVoid(doubles[i], "fireLoaded", "()V");
        Jvm::callVoid(doubles[i], "fireFailed", "(Ljava/lang/String;)V", error);
        Jvm::callVoid(doubles[i], "fireClicked", "()V");
        Jvm::callVoid(doubles[i], "fireExpanded", "()V");
        Jvm::callVoid(doubles[i], "fireCollapsed", "()V");
        // This code is not called from Java, so no return to Java frees its local references; the
        // loop releases its own on each round.
        env()->DeleteLocalRef(error);
        // These suffixes must stand in the order of the fire calls above, since the whole event
        // list is compared.
        for (const char* event :
             {" loaded", " failed(no fill)", " clicked", " expanded", " collapsed"}) {
            expected.push_back(name + event);
        }
    }
    jstring item = env()->NewStringUTF("coins");
    Jvm::callVoid(rewarded(), "fireRewarded", "(Ljava/lang/String;IZ)V", item, 25, JNI_TRUE);
    env()->DeleteLocalRef(item);
    expected.push_back("rewarded(coins,25,true)");
    EXPECT_EQ(delegate.events, expected);
    // Each kind expanded and collapsed once, so the full-screen count is back at zero.
    EXPECT_FALSE(ads()->isFullScreenShowing());
}

// Two expansions and one collapse of the interstitial leave 2 - 1 = 1. The banner's expansion is
// not counted, as it does not cover the screen.
TEST_F(AdsJniTest, FullScreenCountFollowsTheJavaEvents) {
    Jvm::callVoid(interstitial(), "fireExpanded", "()V");
    Jvm::callVoid(interstitial(), "fireExpanded", "()V");
    Jvm::callVoid(interstitial(), "fireCollapsed", "()V");
    Jvm::callVoid(banner(), "fireExpanded", "()V");
    EXPECT_TRUE(ads()->isFullScreenShowing());
    EXPECT_EQ(ads()->getFullScreenCount(), 1);
}

TEST_F(AdsJniTest, JavaStringsArriveAsUtf8AndNullAsEmpty) {
    ads()->setDelegate(&delegate);
    // "é" and U+1F600, which needs a surrogate pair in Java.
    const jchar units[] = {0x00E9, 0xD83D, 0xDE00};
    // Three UTF-16 units make two characters. They must arrive as C3 A9 and the four bytes F0 9F
    // 98 80; JNI's modified UTF-8 would encode the pair as six bytes instead.
    jstring error = env()->NewString(units, 3);
    Jvm::callVoid(crosspromo(), "fireFailed", "(Ljava/lang/String;)V", error);
    Jvm::callVoid(crosspromo(), "fireFailed", "(Ljava/lang/String;)V", nullptr);
    env()->DeleteLocalRef(error);
    EXPECT_EQ(delegate.events,
              (Calls{"CrosspromoAds failed(\xC3\xA9\xF0\x9F\x98\x80)", "CrosspromoAds failed()"}));
}

TEST_F(AdsJniTest, AJavaObjectLackingAMethodLeavesItsKindUnusable) {
    struct Case {
        const char* javaClass;
        // Called directly, so the unsuitable object replaces the double that SetUp had bound for
        // this kind.
        void (*nativeInit)(JNIEnv*, jobject);
        ADS_TYPE type;
        const char* line;
    };
    // A JNI lookup matches name and signature together, so a method with the right name but
    // another return type counts as missing too.
    const Case cases[] = {
        {"jnitest/BannerWithoutRemove", Java_com_common_android_ads_jni_BannerAdsJni_nativeInit,
         ADS_TYPE_BANNER, "JNI get Java method remove Failed!"},
        {"jnitest/InterstitialWithVoidShow",
         Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit, ADS_TYPE_INTERSTITIAL,
         "JNI get Java method show Failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.javaClass);
        jobject broken = Jvm::newObject(c.javaClass);
        ASSERT_NE(broken, nullptr);
        c.nativeInit(env(), broken);
        // A failed method lookup leaves a NoSuchMethodError pending, which init has to clear
        // before it returns.
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(countJniLines(c.line), 1);

        // showAds runs for both cases, but its answer is checked for the interstitial alone; for
        // the banner the condition is false whatever it returns.
        EXPECT_FALSE(ads()->showAds(c.type) && c.type == ADS_TYPE_INTERSTITIAL);
        ads()->preloadAds(c.type);
        ads()->setVisiable(c.type, true);
        EXPECT_TRUE(Jvm::takeJavaCalls().empty());
        Jvm::deleteObject(broken);
    }
    // The other kinds still work, and a sound object makes the kind usable again.
    ads()->preloadAds(ADS_TYPE_CROSSPROMO);
    // Starting the original double again binds it anew, so a failed init is not final for the
    // kind.
    Jvm::callVoid(banner(), "start", "()V");
    ads()->showAds(ADS_TYPE_BANNER);
    EXPECT_EQ(Jvm::takeJavaCalls(), (Calls{"CrosspromoAdsJni.preload()", "BannerAdsJni.show()"}));
}

// SetUp had already bound a working rect double, so the empty call list shows that a refused
// object also ends the earlier binding.
TEST_F(AdsJniTest, ANullObjectIsRefusedWithTheClassLine) {
    Java_com_common_android_ads_jni_RectAdsJni_nativeInit(env(), nullptr);
    EXPECT_EQ(countJniLines("initial JNI RectAds class Failed!"), 1);
    ads()->showAds(ADS_TYPE_RECT);
    EXPECT_TRUE(Jvm::takeJavaCalls().empty());
}

}  // namespace
