/*
 * Sends the engine's log lines to the Android system log through a sink that translates each
 * priority; in builds for other platforms the installer is an empty function, so its callers need
 * no condition of their own.
 */
#include "engine/backend/android/AndroidLog.h"

#include "engine/base/Log.h"

#if __ANDROID__
#include <android/log.h>
#endif

namespace engine::android {

#if __ANDROID__

namespace {

int systemPriority(LogPriority priority) {
    switch (priority) {
        case LogPriority::Verbose:
            return ANDROID_LOG_VERBOSE;
        case LogPriority::Debug:
            return ANDROID_LOG_DEBUG;
        case LogPriority::Info:
            return ANDROID_LOG_INFO;
        case LogPriority::Warn:
            return ANDROID_LOG_WARN;
        case LogPriority::Error:
            return ANDROID_LOG_ERROR;
    }
    // Reached only by a value outside the cases above, which is logged as info.
    return ANDROID_LOG_INFO;
}

}  // namespace

void installSystemLog() {
    setLogSink([](const char* tag, LogPriority priority, const std::string& line) {
        __android_log_write(systemPriority(priority), tag, line.c_str());
    });
}

#else

void installSystemLog() {}

#endif

}  // namespace engine::android
