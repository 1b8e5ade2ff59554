/*
 * Lets the game use platform services through one Java object, and lets Java start and end that
 * link. nativeInit installs the back end and has init look up one method ID per operation and keep
 * a global reference to the object. Each operation then goes through prepare, which needs an
 * environment, the object and the method ID, and makes its JNI call with the exception check
 * straight after. The table kOperations, the Operation enum and m_methods share one index, so
 * their order must match. After release, or a failed init, operations log a failure and return
 * false, zero, an empty string or nothing.
 */
#include "SystemFunctionManager_Android.h"

#include <vector>

#include "Classes/platform/SystemFunctionManager.h"
#include "JniSupport.h"
#include "engine/base/Log.h"

namespace {

// javaName and signature are what GetMethodID looks up, so they must match the Java class exactly.
// The other two are log texts only: lookupFailure for init, callName for prepare. callName may
// differ from the Java name, as with sendMailByIntent, which is reported as sendEmail.
struct OperationEntry {
    const char* javaName;
    const char* signature;
    const char* lookupFailure;
    const char* callName;
};

// In the order init looks them up; indexed by SystemFunctionManager_Android::Operation.
const OperationEntry kOperations[] = {
    {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V",
     "get Method SendEmail id Failed!", "sendEmail"},
    {"popAlertDialog", "(Ljava/lang/String;)V", "get Method popAlertDialog id Failed!",
     "popAlertDialog"},
    {"makeToast", "(Ljava/lang/String;)V", "get Method makeToast id Failed!", "makeToast"},
    {"showMoreGame", "()V", "get Method ShowMoreGame id Failed!", "showMoreGame"},
    {"go2MarketDetail", "(Ljava/lang/String;)V", "get MethodGo2MarketDetail id Failed!",
     "Go2MarketDetail"},
    {"rating", "()V", "get MethodRating id Failed!", "rating"},
    {"contactUs", "()V", "get MethodContactUs id Failed!", "ContactUs"},
    {"sendEmailAndAssetPic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndAssetPic id Failed!", "sendEmailAndAssetPic"},
    {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndFilePic id Failed!", "sendEmailAndFilePic"},
    {"getSdCardPath", "()Ljava/lang/String;", "get MethodGetSdCardPath id Failed!",
     "getSdCardPath"},
    {"checkNetworkAvailable", "()Z", "get MethodCheckNetworkAvailable id Failed!",
     "checkNetworkAvailable"},
    {"isTabletAvailable", "()Z", "get MethodIsTableAvailable id Failed!", "isTabletAvailable"},
    {"densityScale", "()F", "get MethodDensityScale id Failed!", "densityScale"},
    {"rating", "()V", "get MethodRateUs id Failed!", "rateUs"},
    {"newsBlast", "()V", "get MethodNewsBlast id Failed!", "doNewsBlast"},
    {"endSession", "()V", "get MethodEndSession id Failed!", "endSession"},
    {"refreshDCIM", "(Ljava/lang/String;)V", "get MethodRefreshDCIM id Failed!", "refreshDCIM"},
};
// This compares the counts only. Two entries in swapped places would still compile and send an
// operation to the other's Java method, so add a new entry at the same position as its enumerator.
static_assert(sizeof(kOperations) / sizeof(kOperations[0]) ==
                  SystemFunctionManager_Android::kOperationCount,
              "one entry per operation");

void logJniError(const char* line) {
    engine::log(JniSupport::kLogTag, engine::LogPriority::Error, "%s", line);
}

}  // namespace

// The result holds pointers to the table's string literals, which live as long as the program, so
// it can be kept freely.
std::vector<SystemFunctionManager_Android::JavaMethod>
SystemFunctionManager_Android::javaMethods() {
    std::vector<JavaMethod> methods;
    for (const OperationEntry& entry : kOperations)
        methods.push_back({entry.javaName, entry.signature});
    return methods;
}

bool SystemFunctionManager_Android::init(JNIEnv* env, jobject javaObject) {
    engine::log(JniSupport::kLogTag, engine::LogPriority::Info,
                "bool SystemFunctionManager::init(JNIEnv*, jobject)");
    // Java may call nativeInit again with a new object. Dropping the old reference and IDs first
    // keeps the old global reference from leaking, and means a failure further down leaves nothing
    // half set.
    release();
    if (!env || !javaObject) {
        logJniError("SystemFunctionManager::init(): no Java object");
        return false;
    }
    // Later calls come without an environment of their own and get one through JniSupport::getEnv,
    // which needs the VM remembered here.
    JniSupport::rememberJavaVM(env);
    jclass javaClass = env->GetObjectClass(javaObject);
    if (JniSupport::clearPendingException(env, "GetObjectClass") || !javaClass) {
        logJniError("SystemFunctionManager::init(): no Java class");
        return false;
    }
    for (int i = 0; i < kOperationCount; ++i) {
        jmethodID id =
            env->GetMethodID(javaClass, kOperations[i].javaName, kOperations[i].signature);
        // A missing method throws NoSuchMethodError, which must not reach the Java caller.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            id = nullptr;
        }
        if (!id) {
            logJniError(kOperations[i].lookupFailure);
            env->DeleteLocalRef(javaClass);
            // IDs found in earlier rounds are already stored, so they are cleared again; one
            // missing method turns off all operations.
            release();
            return false;
        }
        m_methods[i] = id;
    }
    env->DeleteLocalRef(javaClass);
    // The reference Java passed in is valid only until the native returns, so a global one is
    // needed for later calls. It also keeps the object's class loaded, which the cached method IDs
    // depend on.
    m_object = env->NewGlobalRef(javaObject);
    if (!m_object) {
        logJniError("Cache stSFJava Failed!");
        release();
        return false;
    }
    return true;
}

// Clears the object and the IDs together, so prepare refuses each operation until the next
// successful init. A second call finds no object and changes nothing.
void SystemFunctionManager_Android::release() {
    if (m_object) {
        if (JNIEnv* env = JniSupport::getEnv()) {
            env->DeleteGlobalRef(m_object);
        }
        m_object = nullptr;
    }
    for (jmethodID& id : m_methods) {
        id = nullptr;
    }
}

// Each operation must come through here before touching m_object or m_methods. The environment
// belongs to the calling thread, so it is fetched anew for every call and not stored.
JNIEnv* SystemFunctionManager_Android::prepare(Operation operation) {
    JNIEnv* env = JniSupport::getEnv();
    if (!env || !m_object || !m_methods[operation]) {
        SystemFunctionManager::logFailure(kOperations[operation].callName);
        return nullptr;
    }
    return env;
}

bool SystemFunctionManager_Android::callWithStrings(
    Operation operation, std::initializer_list<const std::string*> strings) {
    JNIEnv* env = prepare(operation);
    if (!env) {
        return false;
    }
    std::vector<jvalue> args;
    bool complete = true;
    for (const std::string* text : strings) {
        jvalue arg;
        arg.l = JniSupport::newString(env, text->c_str());
        // Since c_str() is passed, text after an embedded zero byte is not sent. A null result
        // means the string could not be made; the Java call is then skipped, but the references
        // already created still reach the cleanup below.
        complete = complete && arg.l;
        args.push_back(arg);
    }
    bool called = false;
    if (complete) {
        // The jvalue array must follow the parameter order in the method's signature, which is the
        // order of the caller's list.
        env->CallVoidMethodA(m_object, m_methods[operation], args.data());
        called = !JniSupport::clearPendingException(env, kOperations[operation].javaName);
    }
    // A native thread that stays attached may not return to Java for a long time, and its local
    // references would pile up until then, so they are deleted by hand.
    for (const jvalue& arg : args) {
        if (arg.l) {
            env->DeleteLocalRef(arg.l);
        }
    }
    return called;
}

void SystemFunctionManager_Android::callVoid(Operation operation) {
    // The method takes no parameters, so no element is read; the single zeroed one just gives a
    // valid array to point to.
    static const jvalue kNoArguments[1] = {};
    if (JNIEnv* env = prepare(operation)) {
        env->CallVoidMethodA(m_object, m_methods[operation], kNoArguments);
        JniSupport::clearPendingException(env, kOperations[operation].javaName);
    }
}

// False can mean that Java answered false, that the operation was not ready, or that the method
// threw; only the log tells these apart.
bool SystemFunctionManager_Android::callBoolean(Operation operation) {
    static const jvalue kNoArguments[1] = {};
    JNIEnv* env = prepare(operation);
    if (!env) {
        return false;
    }
    const jboolean result = env->CallBooleanMethodA(m_object, m_methods[operation], kNoArguments);
    if (JniSupport::clearPendingException(env, kOperations[operation].javaName)) {
        return false;
    }
    return result == JNI_TRUE;
}

void SystemFunctionManager_Android::sendEmail(const std::string& subject, const std::string& body) {
    callWithStrings(kSendEmail, {&subject, &body});
}

void SystemFunctionManager_Android::popAlertDialog(const std::string& message) {
    callWithStrings(kPopAlertDialog, {&message});
}

void SystemFunctionManager_Android::makeToast(const std::string& text) {
    callWithStrings(kMakeToast, {&text});
}

void SystemFunctionManager_Android::showMoreGame() {
    callVoid(kShowMoreGame);
}

void SystemFunctionManager_Android::go2MarketDetail(const std::string& id) {
    callWithStrings(kGo2MarketDetail, {&id});
}

void SystemFunctionManager_Android::rating() {
    callVoid(kRating);
}

void SystemFunctionManager_Android::contactUs() {
    callVoid(kContactUs);
}

void SystemFunctionManager_Android::sendEmailAndAssetPic(const std::string& subject,
                                                         const std::string& body,
                                                         const std::string& assetPath) {
    callWithStrings(kSendEmailAndAssetPic, {&subject, &body, &assetPath});
}

// Unlike the other mail calls, this one reports back. True means that the Java method returned
// without an exception, not that a mail was sent.
bool SystemFunctionManager_Android::sendEmailAndFilePic(const std::string& subject,
                                                        const std::string& body,
                                                        const std::string& filePath) {
    return callWithStrings(kSendEmailAndFilePic, {&subject, &body, &filePath});
}

std::string SystemFunctionManager_Android::getSdCardPath() {
    static const jvalue kNoArguments[1] = {};
    JNIEnv* env = prepare(kGetSdCardPath);
    if (!env) {
        return std::string();
    }
    auto path = static_cast<jstring>(
        env->CallObjectMethodA(m_object, m_methods[kGetSdCardPath], kNoArguments));
    // The exception is checked before path is used, because the return value of a call that threw
    // has no meaning.
    if (JniSupport::clearPendingException(env, kOperations[kGetSdCardPath].javaName)) {
        return std::string();
    }
    // The text is copied into a std::string first, so the Java reference can be deleted before
    // returning. A null path gives an empty string, the same as a failure.
    std::string result = JniSupport::toUtf8(env, path);
    if (path) {
        env->DeleteLocalRef(path);
    }
    return result;
}

bool SystemFunctionManager_Android::checkNetworkAvailable() {
    return callBoolean(kCheckNetworkAvailable);
}

bool SystemFunctionManager_Android::isTabletAvailable() {
    return callBoolean(kIsTabletAvailable);
}

// Zero stands for no answer, so a caller must check for it before dividing by the scale.
float SystemFunctionManager_Android::densityScale() {
    static const jvalue kNoArguments[1] = {};
    JNIEnv* env = prepare(kDensityScale);
    if (!env) {
        return 0.f;
    }
    const jfloat scale = env->CallFloatMethodA(m_object, m_methods[kDensityScale], kNoArguments);
    if (JniSupport::clearPendingException(env, kOperations[kDensityScale].javaName)) {
        return 0.f;
    }
    return scale;
}

// Ends in the same Java method as rating() but through its own table entry, so a failed call is
// logged as rateUs.
void SystemFunctionManager_Android::rateUs() {
    callVoid(kRateUs);
}

void SystemFunctionManager_Android::doNewsBlast() {
    callVoid(kNewsBlast);
}

void SystemFunctionManager_Android::endSession() {
    callVoid(kEndSession);
}

void SystemFunctionManager_Android::refreshDCIM(const std::string& path) {
    callWithStrings(kRefreshDCIM, {&path});
}

extern "C" {

// The back end is installed before init and stays installed if init fails; the game's calls then
// fail softly in prepare.
JNIEXPORT void JNICALL Java_com_common_android_jni_PlatformServicesJni_nativeInit(JNIEnv* env,
                                                                                  jobject thiz) {
    SystemFunctionManager::getInstance()->setBackend(SystemFunctionManager_Android::getInstance());
    SystemFunctionManager_Android::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_PlatformServicesJni_nativeDestroy(JNIEnv*,
                                                                                     jobject) {
    // Drops the global reference, without which the VM could not collect the Java object.
    SystemFunctionManager_Android::getInstance()->release();
    SystemFunctionManager::resetInstance();
}

}  // extern "C"
