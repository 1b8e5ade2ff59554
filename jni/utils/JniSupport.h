// What every bridge needs from JNI: the Java VM, the calling thread's environment, exception
// checks after each call into Java, and strings converted both ways.
#pragma once

#include <jni.h>

#include <string>

class JniSupport {
public:
    static constexpr const char* kLogTag = "from jni";

    static void setJavaVM(JavaVM* vm) { s_javaVM = vm; }
    static JavaVM* getJavaVM() { return s_javaVM; }
    // Remembers the VM of an environment handed over by Java.
    static void rememberJavaVM(JNIEnv* env);

    // The environment of the calling thread, attaching the thread when it is not yet known to
    // the VM; null, with a log line, when there is no VM.
    static JNIEnv* getEnv();

    // After a call into Java: logs, describes and clears a pending exception. True if there was
    // one, so the call's result must not be used.
    static bool clearPendingException(JNIEnv* env, const char* what);

    // A Java string from UTF-8 (a null pointer gives ""); malformed bytes become U+FFFD, so any
    // C string is safe to pass. Null if the VM is out of memory.
    static jstring newString(JNIEnv* env, const char* utf8);
    // UTF-8 of a Java string; "" for null.
    static std::string toUtf8(JNIEnv* env, jstring text);

private:
    static JavaVM* s_javaVM;
};
