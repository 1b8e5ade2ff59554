// The little of JNI the engine's Android side needs: the VM and the calling thread's
// environment, a Java object bound to a table of its methods, exceptions checked after every
// call into Java, and content paths as Java strings.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

namespace engine::android {

inline constexpr const char* kLogTag = "yumbelle";

// A Java method the native side calls.
struct JavaMethod {
    const char* javaClass;  // as in a JNI descriptor: "com/common/android/engine/AssetReader"
    const char* name;
    const char* signature;
};

// A native the library exports to a Java class.
struct NativeMethod {
    const char* javaClass;
    const char* name;
    const char* signature;
    void* function;
};

void rememberJavaVM(JNIEnv* env);
// The calling thread's environment (the GL thread belongs to the VM); null when unknown.
JNIEnv* currentEnv();
// Logs and clears a pending Java exception; true when there was one.
bool clearJavaException(JNIEnv* env, const char* what);
// A Java string of a content path or folder; null when the VM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& text);
std::string fromJavaString(JNIEnv* env, jstring text);

// A global reference to a Java object and the ids of its methods, looked up from a table.
class BoundJavaObject {
public:
    BoundJavaObject(const char* role, std::vector<JavaMethod> methods);
    ~BoundJavaObject();
    BoundJavaObject(const BoundJavaObject&) = delete;
    BoundJavaObject& operator=(const BoundJavaObject&) = delete;

    // Looks every method up and keeps the object only when all are there; each missing one
    // is logged, and the object is then not used.
    bool bind(JNIEnv* env, jobject object);
    void release();
    bool isBound() const { return m_object != nullptr; }
    jobject get() const { return m_object; }
    jmethodID method(size_t index) const { return m_ids[index]; }
    const std::vector<JavaMethod>& methods() const { return m_methods; }
    const char* role() const { return m_role; }

private:
    const char* m_role;
    std::vector<JavaMethod> m_methods;
    std::vector<jmethodID> m_ids;
    jobject m_object = nullptr;
};

}  // namespace engine::android
