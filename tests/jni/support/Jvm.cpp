/*
 * Starts one Java VM, routes its printed text into a buffer and drives Java objects through JNI on
 * behalf of tests. The VM and its JNIEnv sit in globals that are set by start and cleared by stop,
 * so the helpers work only between those two. Lookups and calls turn a Java exception into a test
 * failure and clear it, which lets the next JNI call proceed. The fixture empties the captured
 * output and call log before a test, then inspects what the VM printed afterwards.
 */
#include "support/Jvm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace jnitest {

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;
// Guards g_output alone, since VM threads append to it while a test takes it.
std::mutex g_outputMutex;
std::string g_output;

// The VM prints through this hook, from any of its threads.
jint JNICALL captureOutput(FILE* /*stream*/, const char* format, va_list args) {
    char buffer[4096];
    // Formatting consumes a va_list, so the first pass uses a copy and leaves args intact for a
    // second pass over long text.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (length < 0) {
        return length;
    }
    std::string text;
    // The length excludes the terminator: 4095 characters fit the buffer, 4096 do not.
    if (static_cast<size_t>(length) < sizeof(buffer)) {
        text.assign(buffer, static_cast<size_t>(length));
    } else {
        // One extra byte holds the terminator and is trimmed afterwards: 5000 characters need
        // 5001, then shrink back to 5000.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    std::fputs(text.c_str(), stderr);
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_output += text;
    return length;
}

// Returns true if an exception was pending. It must be cleared here because few JNI functions may
// be called while one is pending.
bool failOnException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "Java exception in " << what;
    return true;
}

// Looks the method up on the object's runtime class. An unknown name or signature raises a Java
// error, reported here as a test failure, and yields null. DeleteLocalRef is one of the calls JNI
// permits while that error is pending.
jmethodID methodOf(jobject object, const char* method, const char* signature) {
    JNIEnv* env = Jvm::env();
    jclass cls = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(cls, method, signature);
    env->DeleteLocalRef(cls);
    if (failOnException(env, method)) {
        return nullptr;
    }
    return id;
}

}  // namespace

bool Jvm::start(const std::string& classPath, const std::string& libraryPath, std::string* error) {
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // The options hold raw pointers, so classPathOption has to outlive JNI_CreateJavaVM.
    JavaVMOption options[] = {
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof(options) / sizeof(options[0]));
    args.options = options;
    // An option the VM does not know makes creation fail instead of being skipped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    const jint status = JNI_CreateJavaVM(&g_vm, &env, &args);
    if (status != JNI_OK) {
        *error = "JNI_CreateJavaVM failed: " + std::to_string(status);
        return false;
    }
    g_env = static_cast<JNIEnv*>(env);

    jclass loader = g_env->FindClass("jnitest/NativeLibrary");
    if (!loader) {
        g_env->ExceptionDescribe();
        g_env->ExceptionClear();
        *error = "no jnitest.NativeLibrary in " + classPath;
        return false;
    }
    jmethodID load = g_env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V");
    jstring path = g_env->NewStringUTF(libraryPath.c_str());
    g_env->CallStaticVoidMethod(loader, load, path);
    // Remembered before ExceptionClear wipes the state, because both the cleanup and the return
    // value come later.
    const bool failed = g_env->ExceptionCheck();
    if (failed) {
        g_env->ExceptionDescribe();
        g_env->ExceptionClear();
        *error = "cannot load " + libraryPath;
    }
    g_env->DeleteLocalRef(path);
    g_env->DeleteLocalRef(loader);
    return !failed;
}

void Jvm::stop() {
    if (g_vm) {
        g_vm->DestroyJavaVM();
        g_vm = nullptr;
        g_env = nullptr;
    }
}

// A JNIEnv belongs to one thread, so this is valid only on the thread that ran start. It is null
// before start and after stop.
JNIEnv* Jvm::env() {
    return g_env;
}

std::string Jvm::takeOutput() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    std::string out;
    // Swapping with an empty string returns the text and resets the buffer under the same lock.
    out.swap(g_output);
    return out;
}

// Returns null, with a failure recorded, when the class, constructor or construction fails. The
// caller owns the global reference and gives it back through deleteObject.
jobject Jvm::newObject(const char* className) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(className);
    if (failOnException(e, className) || !cls) {
        return nullptr;
    }
    jmethodID constructor = e->GetMethodID(cls, "<init>", "()V");
    jobject local = nullptr;
    if (!failOnException(e, className)) {
        local = e->NewObject(cls, constructor);
        failOnException(e, className);
    }
    e->DeleteLocalRef(cls);
    if (!local) {
        return nullptr;
    }
    // A local reference would die with the test's local frame; the global one lasts until it is
    // deleted.
    jobject global = e->NewGlobalRef(local);
    e->DeleteLocalRef(local);
    return global;
}

void Jvm::deleteObject(jobject object) {
    if (object) {
        env()->DeleteGlobalRef(object);
    }
}

// The variadic arguments must match the JNI signature in number and type, as nothing here checks
// them.
void Jvm::callVoid(jobject object, const char* method, const char* signature, ...) {
    jmethodID id = methodOf(object, method, signature);
    if (!id) {
        return;
    }
    va_list args;
    va_start(args, signature);
    env()->CallVoidMethodV(object, id, args);
    va_end(args);
    failOnException(env(), method);
}

bool Jvm::callBoolean(jobject object, const char* method, const char* signature, ...) {
    jmethodID id = methodOf(object, method, signature);
    if (!id) {
        return false;
    }
    va_list args;
    va_start(args, signature);
    const jboolean result = env()->CallBooleanMethodV(object, id, args);
    va_end(args);
    // The exception check comes first, so a call that threw gives false whatever its result holds.
    return !failOnException(env(), method) && result == JNI_TRUE;
}

std::vector<std::string> Jvm::takeJavaCalls() {
    JNIEnv* e = env();
    jclass log = e->FindClass("jnitest/CallLog");
    jmethodID take = e->GetStaticMethodID(log, "take", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(log, take));
    std::vector<std::string> calls;
    if (!failOnException(e, "CallLog.take")) {
        const std::string all = toUtf8(text);
        size_t begin = 0;
        // Each call ends with the 0x1E separator, so "a", 0x1E, "b", 0x1E gives two entries. Text
        // after the last separator is not returned.
        for (size_t end; (end = all.find('\x1e', begin)) != std::string::npos; begin = end + 1) {
            calls.push_back(all.substr(begin, end - begin));
        }
    }
    e->DeleteLocalRef(text);
    e->DeleteLocalRef(log);
    return calls;
}

std::string Jvm::toUtf8(jstring text) {
    if (!text) {
        return "";
    }
    // Standard UTF-8, not the VM's modified form, so that tests can compare with C++ literals.
    JNIEnv* e = env();
    const jsize length = e->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    e->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) {
            // Joins a surrogate pair and skips its second unit: D83C DF70 becomes 0x10000 + 0xF000
            // + 0x370 = 0x1F370, written below as F0 9F 8D B0.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void JvmEnvironment::SetUp() {
    std::string error;
    ASSERT_TRUE(Jvm::start(JNI_TEST_CLASS_PATH, JNI_TEST_LIBRARY, &error)) << error;
}

void JvmEnvironment::TearDown() {
    Jvm::stop();
}

void JniTest::SetUp() {
    // A failed assertion leaves SetUp at once, so nothing below runs without a VM.
    ASSERT_NE(Jvm::env(), nullptr) << "the Java VM did not start";
    ASSERT_EQ(env()->PushLocalFrame(64), JNI_OK);
    // Discards what earlier work left behind, so the test sees only its own output and calls.
    Jvm::takeOutput();
    Jvm::takeJavaCalls();
    // The sink captures this fixture, so TearDown has to remove it before the object dies. Lines
    // are passed on to the default sink as well as kept.
    engine::setLogSink(
        [this](const char* tag, engine::LogPriority priority, const std::string& text) {
            logLines.push_back({tag, priority, text});
            engine::defaultLogSink(tag, priority, text);
        });
}

void JniTest::TearDown() {
    engine::setLogSink({});
    // TearDown runs even after SetUp failed for lack of a VM, and then there is no frame to pop.
    if (!Jvm::env()) {
        return;
    }
    EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
    // Cleared after being reported, so that it does not carry over into the next test.
    if (env()->ExceptionCheck()) {
        env()->ExceptionDescribe();
        env()->ExceptionClear();
    }
    env()->PopLocalFrame(nullptr);
    const std::string output = Jvm::takeOutput();
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << "the Java VM reported:\n" << output;
}

int JniTest::countJniLines(const std::string& text) const {
    int count = 0;
    for (const LogLine& line : logLines) {
        if (line.tag == "from jni" && line.text == text) {
            ++count;
        }
    }
    return count;
}

}  // namespace jnitest
