/*
 * Checks the bridge from DeviceServices through SystemFunctionManager to the Java platform
 * services, using a Java double. The double is created for each test but not started, so a test
 * chooses whether the bridge is ready. One table of operations serves two tests: before start
 * every entry must log a failure and give an empty result, and after start every entry must reach
 * its Java method. The remaining tests cover results, text encoding, local references, a failed
 * init and the end of the bridge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/platform/DeviceServices.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "support/Jvm.h"

extern "C" {
// Declared here so that a test can pass an object lacking methods straight to init.
JNIEXPORT void JNICALL Java_com_common_android_jni_PlatformServicesJni_nativeInit(JNIEnv*, jobject);
}

namespace {

using jnitest::Jvm;
using Calls = std::vector<std::string>;

// The bridge belongs to the process and not to the fixture, so what one test leaves bound would be
// seen by the next.
class PlatformJniTest : public jnitest::JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        services = Jvm::newObject("com/common/android/jni/PlatformServicesJni");
        ASSERT_NE(services, nullptr);
    }
    void TearDown() override {
        // Ends as the Java side does, so each test starts before nativeInit.
        Jvm::callVoid(services, "stop", "()V");
        Jvm::deleteObject(services);
        JniTest::TearDown();
    }
    // Makes the bridge ready, then drops the calls and log lines so far, so that tests can compare
    // both lists exactly.
    void start() {
        Jvm::callVoid(services, "start", "()V");
        Jvm::takeJavaCalls();
        logLines.clear();
    }
    int failureLines() const {
        int count = 0;
        for (const jnitest::LogLine& line : logLines) {
            // The condition adds 1 or 0. Only error lines under the bridge's tag count, so other
            // logging does not disturb the tests.
            count += line.tag == "from jni" && line.priority == engine::LogPriority::Error;
        }
        return count;
    }

    jobject services = nullptr;
    DeviceServices device;
};

// One service in three views: name is the one its failure line prints, which can differ from the
// DeviceServices method, call runs it and gives its result as text, and javaCall is what the
// double records.
struct Operation {
    const char* name;
    std::function<std::string(DeviceServices&)> call;
    const char* javaCall;
};

// Used after a comma in the table's lambdas: the service's own result is dropped and the lambda
// still returns a string, so all services share one function type.
std::string none() {
    return "";
}

// Every service the game can call, with what Java receives once the bridge is ready.
std::vector<Operation> operations() {
    // Tests run the entries in this order and compare the recorded calls in the same order.
    // "rating" and "rateUs" reach the same Java method but fail under their own names. endSession
    // goes to SystemFunctionManager directly, because the DeviceServices method of that name does
    // nothing.
    return {
        {"sendEmail", [](DeviceServices& d) { return d.sendEmail("Hi", "Body"), none(); },
         "PlatformServicesJni.sendMailByIntent(\"Hi\",\"Body\")"},
        {"popAlertDialog", [](DeviceServices& d) { return d.popAlertDialog("Alert"), none(); },
         "PlatformServicesJni.popAlertDialog(\"Alert\")"},
        {"makeToast", [](DeviceServices& d) { return d.makeToast("Toast"), none(); },
         "PlatformServicesJni.makeToast(\"Toast\")"},
        {"showMoreGame", [](DeviceServices& d) { return d.showMoreGame(), none(); },
         "PlatformServicesJni.showMoreGame()"},
        {"Go2MarketDetail", [](DeviceServices& d) { return d.go2MarketDetail("app.id"), none(); },
         "PlatformServicesJni.go2MarketDetail(\"app.id\")"},
        {"rating", [](DeviceServices& d) { return d.rating(), none(); },
         "PlatformServicesJni.rating()"},
        {"ContactUs", [](DeviceServices& d) { return d.contactUs(), none(); },
         "PlatformServicesJni.contactUs()"},
        {"sendEmailAndAssetPic",
         [](DeviceServices& d) { return d.sendEmailAndAssetPic("S", "B", "images/a.png"), none(); },
         "PlatformServicesJni.sendEmailAndAssetPic(\"S\",\"B\",\"images/a.png\")"},
        {"sendEmailAndFilePic",
         [](DeviceServices& d) { return d.sendEmailAndFilePic("S", "B", "/sd/Y.png"), none(); },
         "PlatformServicesJni.sendEmailAndFilePic(\"S\",\"B\",\"/sd/Y.png\")"},
        {"getSdCardPath", [](DeviceServices& d) { return d.getSDCardPath(); },
         "PlatformServicesJni.getSdCardPath()"},
        {"checkNetworkAvailable",
         [](DeviceServices& d) { return std::to_string(d.checkNetworkAvailable()); },
         "PlatformServicesJni.checkNetworkAvailable()"},
        {"isTabletAvailable", [](DeviceServices& d) { return std::to_string(d.isTablet()); },
         "PlatformServicesJni.isTabletAvailable()"},
        {"densityScale", [](DeviceServices& d) { return std::to_string(d.densityScale()); },
         "PlatformServicesJni.densityScale()"},
        {"rateUs", [](DeviceServices& d) { return d.rateUs(), none(); },
         "PlatformServicesJni.rating()"},
        {"doNewsBlast",
         [](DeviceServices& d) { return d.showNewsBlast(kNewsBlastModeDefault), none(); },
         "PlatformServicesJni.newsBlast()"},
        {"endSession",
         [](DeviceServices&) { return SystemFunctionManager::getInstance()->endSession(), none(); },
         "PlatformServicesJni.endSession()"},
        {"refreshDCIM",
         [](DeviceServices& d) { return d.refreshDCIM("/sd/Yumbelle/1.jpg"), none(); },
         "PlatformServicesJni.refreshDCIM(\"/sd/Yumbelle/1.jpg\")"},
    };
}

// The empty results as the table's lambdas print them: no text, false as "0", and a zero float as
// "0.000000", since std::to_string writes six decimals.
const std::string kNoResults[] = {"", "0", "0.000000"};

bool isEmptyResult(const std::string& result) {
    for (const std::string& empty : kNoResults) {
        if (result == empty) {
            return true;
        }
    }
    return false;
}

TEST_F(PlatformJniTest, BeforeNativeInitEachServiceLogsOneLineAndAnswersNothing) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        // Cleared for each service, so the counts below belong to this one alone.
        logLines.clear();
        EXPECT_TRUE(isEmptyResult(op.call(device)));
        // Together with the next check this pins the output: one failure line in total, and it
        // names this service.
        EXPECT_EQ(failureLines(), 1);
        EXPECT_EQ(countJniLines(std::string("SystemFunctionManager::") + op.name + "() failed!"),
                  1);
    }
    EXPECT_TRUE(Jvm::takeJavaCalls().empty());
}

// Compares the complete list, so an extra, missing or swapped Java call fails as well as a wrong
// argument.
TEST_F(PlatformJniTest, EachServiceReachesItsJavaMethodWithItsArguments) {
    start();
    Calls expected;
    for (const Operation& op : operations()) {
        op.call(device);
        expected.push_back(op.javaCall);
    }
    EXPECT_EQ(Jvm::takeJavaCalls(), expected);
    EXPECT_EQ(failureLines(), 0);
}

TEST_F(PlatformJniTest, ResultsComeBackFromJava) {
    start();
    // These four are the double's answers before a test changes them.
    EXPECT_EQ(device.getSDCardPath(), "/storage/emulated/0");
    EXPECT_TRUE(device.checkNetworkAvailable());
    EXPECT_TRUE(device.isTablet());
    EXPECT_FLOAT_EQ(device.densityScale(), 2.5f);

    // The same queries are repeated after the answer changes, so a result kept from the first call
    // would fail here.
    Jvm::callVoid(services, "answerNetwork", "(Z)V", JNI_FALSE);
    EXPECT_FALSE(device.checkNetworkAvailable());
    // A null string from Java becomes an empty one.
    Jvm::callVoid(services, "answerSdCardPath", "(Ljava/lang/String;)V", nullptr);
    EXPECT_EQ(device.getSDCardPath(), "");
    // Five UTF-16 units for four characters; the last two form one surrogate pair and must come
    // back as four UTF-8 bytes.
    const jchar units[] = {'/', 's', 0x00E9, 0xD83D, 0xDE00};
    jstring path = env()->NewString(units, 5);
    Jvm::callVoid(services, "answerSdCardPath", "(Ljava/lang/String;)V", path);
    env()->DeleteLocalRef(path);
    EXPECT_EQ(device.getSDCardPath(), "/s\xC3\xA9\xF0\x9F\x98\x80");
}

TEST_F(PlatformJniTest, AnyUtf8TextReachesJavaIntact) {
    start();
    // Four-byte characters are not modified UTF-8; malformed bytes become U+FFFD.
    // Handed over: the Java side took it without an exception.
    EXPECT_TRUE(
        device.sendEmailAndFilePic("Cake \xF0\x9F\x8D\xB0", "\"quoted\"\nline", "/sd/bad\xFF.png"));
    // A null subject reaches Java as an empty string and does not stop the mail.
    device.sendEmail(nullptr, "");
    EXPECT_EQ(Jvm::takeJavaCalls(),
              (Calls{"PlatformServicesJni.sendEmailAndFilePic(\"Cake \xF0\x9F\x8D\xB0\","
                     "\"\"quoted\"\nline\",\"/sd/bad\xEF\xBF\xBD.png\")",
                     "PlatformServicesJni.sendMailByIntent(\"\",\"\")"}));
}

// Each round passes three strings and gets one back, so references left behind would add up to 800
// over the 200 rounds. The 400 recorded calls show that none was dropped on the way.
TEST_F(PlatformJniTest, ManyCallsLeaveNoLocalReferencesBehind) {
    start();
    for (int i = 0; i < 200; ++i) {
        device.sendEmailAndFilePic("S", "B", "/p");
        device.getSDCardPath();
    }
    EXPECT_EQ(Jvm::takeJavaCalls().size(), 400u);
    // The fixture fails if -Xcheck:jni reported the frame's capacity exceeded.
}

TEST_F(PlatformJniTest, AnObjectLackingAMethodStopsInitAtTheFirstFailure) {
    jobject broken = Jvm::newObject("jnitest/PlatformServicesWithoutRefresh");
    ASSERT_NE(broken, nullptr);
    // Init looks methods up in a fixed order and gives up at the first one it cannot find: the
    // density lookup is reported, the refresh lookup is not.
    Java_com_common_android_jni_PlatformServicesJni_nativeInit(env(), broken);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(countJniLines("bool SystemFunctionManager::init(JNIEnv*, jobject)"), 1);
    EXPECT_EQ(countJniLines("get MethodDensityScale id Failed!"), 1);
    EXPECT_EQ(countJniLines("get MethodRefreshDCIM id Failed!"), 0);

    // After a stopped init, services fail just as they do before any init, and nothing reaches
    // Java.
    device.showMoreGame();
    EXPECT_EQ(device.getSDCardPath(), "");
    EXPECT_EQ(countJniLines("SystemFunctionManager::showMoreGame() failed!"), 1);
    EXPECT_TRUE(Jvm::takeJavaCalls().empty());
    Jvm::deleteObject(broken);
}

// TearDown calls stop once more after this test, and also after tests that never started, so
// ending the bridge has to work when it is already down.
TEST_F(PlatformJniTest, NativeDestroyEndsTheBridge) {
    start();
    Jvm::callVoid(services, "stop", "()V");
    EXPECT_EQ(device.getSDCardPath(), "");
    // Nothing takes a mail any more: it is reported lost.
    EXPECT_FALSE(device.sendEmailAndFilePic("S", "B", "/p"));
    EXPECT_EQ(countJniLines("SystemFunctionManager::getSdCardPath() failed!"), 1);
    EXPECT_TRUE(Jvm::takeJavaCalls().empty());
}

// The bridge is started first, so an empty log means these two methods never tried it; a service
// called without a bridge would have logged its failure.
TEST_F(PlatformJniTest, PrivacyAndEndSessionOfDeviceServicesDoNothing) {
    start();
    device.showPrivacy();
    device.endSession();
    EXPECT_TRUE(Jvm::takeJavaCalls().empty());
    EXPECT_TRUE(logLines.empty());
}

}  // namespace
