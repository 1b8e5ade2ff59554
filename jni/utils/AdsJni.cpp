/*
 * Forwards native calls to one Java ad object. init keeps a global reference to it and fills a
 * table of method ids indexed by Method. Calls then go through callVoid or callBoolean, which ask
 * prepare for an environment and clear any Java exception before returning. A failed init leaves
 * the same empty state as reset, in which calls are logged and skipped.
 */
#include "AdsJni.h"

#include <cstring>
#include <string>

#include "JniSupport.h"
#include "engine/base/Log.h"

namespace {

// Every format here is a literal with one %s.
void logError(const char* format, const char* value) {
    engine::log(JniSupport::kLogTag, engine::LogPriority::Error, format, value);
}

}  // namespace

// The name is kept as a pointer, not copied, so it must outlive the object; string literals do.
AdsJni::AdsJni(const char* kindName, std::vector<JavaMethod> methods)
    : m_kindName(kindName), m_javaMethods(std::move(methods)) {}

// The signatures are JNI descriptors: "(Z)V" takes a boolean and returns nothing. With no
// isPreloaded entry here, isPreloaded answers false for these kinds.
std::vector<AdsJni::JavaMethod> AdsJni::bannerLikeMethods(bool withLayout) {
    std::vector<JavaMethod> methods = {{kPreload, "preload", "()V"},
                                       {kSetAutoShow, "setAutoShow", "(Z)V"},
                                       {kShow, "show", "()V"},
                                       {kIsAutoShow, "isAutoShow", "()Z"},
                                       {kSetVisible, "setVisible", "(Z)V"},
                                       {kRemove, "remove", "()V"},
                                       {kSetDebugMode, "setDebugMode", "(Z)V"}};
    if (withLayout) {
        methods.push_back({kSetLayout, "setLayout", "(I)V"});
    }
    return methods;
}

// The "()Z" of show is what makes AdsJni::show pass on Java's answer. There is no entry for
// setVisible, remove or setLayout, so those calls just log.
std::vector<AdsJni::JavaMethod> AdsJni::fullScreenMethods() {
    return {{kPreload, "preload", "()V"},
            {kSetAutoShow, "setAutoShow", "(Z)V"},
            {kShow, "show", "()Z"},
            {kIsAutoShow, "isAutoShow", "()Z"},
            {kIsPreloaded, "isPreloaded", "()Z"},
            {kSetDebugMode, "setDebugMode", "(Z)V"}};
}

const AdsJni::JavaMethod* AdsJni::find(Method method) const {
    for (const JavaMethod& entry : m_javaMethods) {
        if (entry.method == method) {
            return &entry;
        }
    }
    return nullptr;
}

bool AdsJni::init(JNIEnv* env, jobject javaObject) {
    // Releases the object of an earlier init, so calling init again replaces it.
    reset();
    if (!env || !javaObject) {
        logError("initial JNI %s class Failed!", m_kindName);
        return false;
    }
    JniSupport::rememberJavaVM(env);
    jclass javaClass = env->GetObjectClass(javaObject);
    if (JniSupport::clearPendingException(env, m_kindName) || !javaClass) {
        logError("initial JNI %s class Failed!", m_kindName);
        return false;
    }
    // The reference passed in is normally a local one, valid only during the current native call;
    // the global one lasts until reset.
    m_object = env->NewGlobalRef(javaObject);
    if (!m_object) {
        logError("%s", "Cache JNI jobject Java Failed!");
        env->DeleteLocalRef(javaClass);
        return false;
    }
    bool complete = true;
    // The loop goes on after a missing method, so one run logs every name that was not found.
    for (const JavaMethod& entry : m_javaMethods) {
        jmethodID id = env->GetMethodID(javaClass, entry.name, entry.signature);
        // A missing method throws NoSuchMethodError, which must not reach the Java caller.
        if (env->ExceptionCheck()) {
            // Cleared before the next turn as well, because GetMethodID must not be called with an
            // exception pending.
            env->ExceptionClear();
            id = nullptr;
        }
        if (!id) {
            logError("JNI get Java method %s Failed!", entry.name);
            complete = false;
        }
        m_methodIds[entry.method] = id;
    }
    env->DeleteLocalRef(javaClass);
    if (!complete) {
        reset();
        return false;
    }
    return true;
}

void AdsJni::reset() {
    if (m_object) {
        if (JNIEnv* env = JniSupport::getEnv()) {
            env->DeleteGlobalRef(m_object);
        }
        m_object = nullptr;
    }
    // The ids belong to the class of the object just let go, so they are dropped with it.
    for (jmethodID& id : m_methodIds) {
        id = nullptr;
    }
}

// A method the kind does not list is logged at debug level, while a listed one called before init
// or after reset is a warning. The result can also be null when getEnv has no environment to give.
JNIEnv* AdsJni::prepare(Method method) {
    const JavaMethod* entry = find(method);
    if (!entry) {
        engine::log(JniSupport::kLogTag, engine::LogPriority::Debug,
                    "%s has no Java method for call %d", m_kindName, static_cast<int>(method));
        return nullptr;
    }
    if (!m_object || !m_methodIds[method]) {
        engine::log(JniSupport::kLogTag, engine::LogPriority::Warn,
                    "%s.%s skipped: the Java side is not ready", m_kindName, entry->name);
        return nullptr;
    }
    return JniSupport::getEnv();
}

void AdsJni::callVoid(Method method, const jvalue* args) {
    static const jvalue kNoArguments[1] = {};
    if (JNIEnv* env = prepare(method)) {
        env->CallVoidMethodA(m_object, m_methodIds[method], args ? args : kNoArguments);
        // find cannot return null here, since prepare has already found the entry.
        JniSupport::clearPendingException(env, find(method)->name);
    }
}

bool AdsJni::callBoolean(Method method) {
    JNIEnv* env = prepare(method);
    if (!env) {
        return false;
    }
    static const jvalue kNoArguments[1] = {};
    const jboolean result = env->CallBooleanMethodA(m_object, m_methodIds[method], kNoArguments);
    // After an exception the returned value means nothing, so the answer is false.
    if (JniSupport::clearPendingException(env, find(method)->name)) {
        return false;
    }
    return result == JNI_TRUE;
}

void AdsJni::preload() {
    callVoid(kPreload, nullptr);
}

void AdsJni::setAutoShow(bool autoShow) {
    jvalue arg;
    arg.z = autoShow ? JNI_TRUE : JNI_FALSE;
    callVoid(kSetAutoShow, &arg);
}

// The listed signature picks the call. Without "()Z" the answer is true even if prepare turned the
// call away, so it does not prove that an ad is showing.
bool AdsJni::show() {
    const JavaMethod* entry = find(kShow);
    if (entry && std::strcmp(entry->signature, "()Z") == 0) {
        return callBoolean(kShow);
    }
    callVoid(kShow, nullptr);
    return true;
}

bool AdsJni::isAutoShow() {
    return callBoolean(kIsAutoShow);
}

bool AdsJni::isPreloaded() {
    return callBoolean(kIsPreloaded);
}

void AdsJni::setVisible(bool visible) {
    jvalue arg;
    arg.z = visible ? JNI_TRUE : JNI_FALSE;
    callVoid(kSetVisible, &arg);
}

void AdsJni::remove() {
    callVoid(kRemove, nullptr);
}

void AdsJni::setDebugMode(bool debug) {
    jvalue arg;
    arg.z = debug ? JNI_TRUE : JNI_FALSE;
    callVoid(kSetDebugMode, &arg);
}

void AdsJni::setLayout(int layout) {
    // jvalue is a union, so the member set must match the signature: i for "(I)V" here, z for the
    // "(Z)V" setters. Kinds built without withLayout log the call and skip it.
    jvalue arg;
    arg.i = layout;
    callVoid(kSetLayout, &arg);
}
