// The platform services of the Android build: the Java platform-services object
// (com.common.android.jni.PlatformServicesJni) and one cached method per operation.
#pragma once

#include <jni.h>

#include <vector>

#include "Classes/SingleTon.h"
#include "Classes/platform/PlatformServicesBackend.h"

class SystemFunctionManager_Android : public PlatformServicesBackend,
                                      public SingleTon<SystemFunctionManager_Android> {
public:
    // Looks up every method, then keeps a global reference to the object; false at the first
    // failure, which leaves every operation failing softly.
    bool init(JNIEnv* env, jobject javaObject);
    // Lets go of the Java object.
    void release();
    bool isReady() const { return m_object != nullptr; }

    void sendEmail(const std::string& subject, const std::string& body) override;
    void popAlertDialog(const std::string& message) override;
    void makeToast(const std::string& text) override;
    void showMoreGame() override;
    void go2MarketDetail(const std::string& id) override;
    void rating() override;
    void contactUs() override;
    void sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                              const std::string& assetPath) override;
    bool sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& filePath) override;
    std::string getSdCardPath() override;
    bool checkNetworkAvailable() override;
    bool isTabletAvailable() override;
    float densityScale() override;
    void rateUs() override;
    void doNewsBlast() override;
    void endSession() override;
    void refreshDCIM(const std::string& path) override;

    enum Operation {
        kSendEmail,
        kPopAlertDialog,
        kMakeToast,
        kShowMoreGame,
        kGo2MarketDetail,
        kRating,
        kContactUs,
        kSendEmailAndAssetPic,
        kSendEmailAndFilePic,
        kGetSdCardPath,
        kCheckNetworkAvailable,
        kIsTabletAvailable,
        kDensityScale,
        kRateUs,
        kNewsBlast,
        kEndSession,
        kRefreshDCIM,
        kOperationCount
    };

    struct JavaMethod {
        const char* name;
        const char* signature;
    };
    // The Java method of each operation, indexed by Operation (rating and rateUs share one).
    static std::vector<JavaMethod> javaMethods();

private:
    friend class SingleTon<SystemFunctionManager_Android>;
    SystemFunctionManager_Android() = default;
    // The environment when the operation can reach Java now; null after its failure line.
    JNIEnv* prepare(Operation operation);
    // Calls a void method whose arguments are all strings.
    // True when the Java method was called and threw nothing.
    bool callWithStrings(Operation operation, std::initializer_list<const std::string*> strings);
    void callVoid(Operation operation);
    bool callBoolean(Operation operation);

    jobject m_object = nullptr;
    jmethodID m_methods[kOperationCount] = {};
};
