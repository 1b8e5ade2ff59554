/*
 * Holds the JNI plumbing the other Android files call through. rememberJavaVM has to run before
 * currentEnv can answer; a BoundJavaObject then pairs a global reference with method ids that its
 * users pick by table index, and clearJavaException follows their calls into Java.
 */
#include "engine/backend/android/JavaBridge.h"

#include "engine/base/Log.h"

namespace engine::android {

namespace {

JavaVM* s_vm = nullptr;

}  // namespace

void rememberJavaVM(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (env && env->GetJavaVM(&vm) == JNI_OK)
        s_vm = vm;
}

// Only asks for the environment and never attaches the thread, so a thread unknown to the VM gets
// null.
JNIEnv* currentEnv() {
    if (!s_vm)
        return nullptr;
    void* env = nullptr;
    if (s_vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv*>(env);
}

bool clearJavaException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck())
        return false;
    log(kLogTag, LogPriority::Error, "%s: Java exception", what);
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    // Content paths and folders are handed over as UTF-16 so that no byte sequence can make
    // the VM's modified-UTF-8 reader fail; anything but ASCII passes as U+FFFD.
    std::vector<jchar> units;
    // One unit per byte, not per character: a two-byte UTF-8 letter becomes two U+FFFD.
    units.reserve(text.size());
    for (unsigned char c : text)
        units.push_back(c < 0x80 ? static_cast<jchar>(c) : static_cast<jchar>(0xFFFD));
    // Gives NewString a valid pointer for an empty text, where the vector's data may be null.
    static const jchar kNone = 0;
    jstring result =
        env->NewString(units.empty() ? &kNone : units.data(), static_cast<jsize>(units.size()));
    if (clearJavaException(env, "NewString"))
        return nullptr;
    return result;
}

// A null string, or one whose characters cannot be obtained, gives an empty result.
std::string fromJavaString(JNIEnv* env, jstring text) {
    std::string out;
    if (!text)
        return out;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearJavaException(env, "GetStringUTFChars");
        return out;
    }
    out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// The ids are sized from m_methods, since the parameter has been moved from by then; this relies
// on m_methods being declared before m_ids.
BoundJavaObject::BoundJavaObject(const char* role, std::vector<JavaMethod> methods)
    : m_role(role), m_methods(std::move(methods)), m_ids(m_methods.size(), nullptr) {}

BoundJavaObject::~BoundJavaObject() {
    release();
}

bool BoundJavaObject::bind(JNIEnv* env, jobject object) {
    release();
    if (!env || !object) {
        log(kLogTag, LogPriority::Error, "%s: no Java object", m_role);
        return false;
    }
    jclass javaClass = env->GetObjectClass(object);
    if (clearJavaException(env, m_role) || !javaClass) {
        log(kLogTag, LogPriority::Error, "%s: no Java class", m_role);
        return false;
    }
    bool complete = true;
    // Goes on after a missing method, so that one run logs all of them.
    for (size_t i = 0; i < m_methods.size(); ++i) {
        jmethodID id = env->GetMethodID(javaClass, m_methods[i].name, m_methods[i].signature);
        // A missing method throws NoSuchMethodError, which must not reach the Java caller.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            id = nullptr;
        }
        if (!id) {
            log(kLogTag, LogPriority::Error, "%s: no Java method %s %s", m_role, m_methods[i].name,
                m_methods[i].signature);
            complete = false;
        }
        m_ids[i] = id;
    }
    env->DeleteLocalRef(javaClass);
    if (!complete) {
        release();
        return false;
    }
    // The reference passed in is valid only during the native call, so a global one is kept. It
    // also keeps the class loaded, on which the method ids depend.
    m_object = env->NewGlobalRef(object);
    if (!m_object) {
        clearJavaException(env, m_role);
        log(kLogTag, LogPriority::Error, "%s: cannot keep the Java object", m_role);
        release();
        return false;
    }
    return true;
}

// Can be called repeatedly; bind uses it both to drop an earlier object and to wipe the ids of an
// incomplete lookup.
void BoundJavaObject::release() {
    if (m_object) {
        if (JNIEnv* env = currentEnv())
            env->DeleteGlobalRef(m_object);
        m_object = nullptr;
    }
    for (jmethodID& id : m_ids)
        id = nullptr;
}

}  // namespace engine::android
