// The one Java VM of the JNI test program, started with -Xcheck:jni and its output captured,
// plus small helpers for driving the Java test doubles from a test.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace jnitest {

class Jvm {
public:
    // Starts the VM with the test doubles' classes and loads the bridge library through them.
    static bool start(const std::string& classPath, const std::string& libraryPath,
                      std::string* error);
    static void stop();
    static JNIEnv* env();

    // Everything the VM printed (its -Xcheck:jni reports included) since the last take.
    static std::string takeOutput();

    // A new object of the class, with its no-argument constructor, held by a global reference.
    static jobject newObject(const char* className);
    static void deleteObject(jobject object);

    static void callVoid(jobject object, const char* method, const char* signature, ...);
    static bool callBoolean(jobject object, const char* method, const char* signature, ...);
    // The calls the native side made into the doubles since the last take, in order.
    static std::vector<std::string> takeJavaCalls();

    static std::string toUtf8(jstring text);
};

// Starts the VM once for the whole program.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

struct LogLine {
    std::string tag;
    engine::LogPriority priority;
    std::string text;
};

// Base fixture: a local reference frame per test, the bridge's log captured, and a failure when
// the VM reported a JNI warning or an exception was left pending.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    JNIEnv* env() const { return Jvm::env(); }
    // Lines logged under the tag "from jni" with this exact text.
    int countJniLines(const std::string& text) const;
    std::vector<LogLine> logLines;
};

}  // namespace jnitest
