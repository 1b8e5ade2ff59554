/*
 * Formats printf-style messages into one string and hands each to the installed sink, or to the
 * default one when none is set. The sink, the log file and the console threshold are
 * function-local statics, created on first use, so logging works even from another file's static
 * constructors.
 */
#include "engine/base/Log.h"

#include <fcntl.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/base/FileIo.h"

namespace engine {

namespace {

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// Null means no file is set; returned by reference so that setLogFile can replace it.
FILE*& logFile() {
    static FILE* file = nullptr;
    return file;
}

LogPriority& consolePriority() {
    static LogPriority lowest = LogPriority::Warn;
    return lowest;
}

const char* priorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Verbose:
            return "V";
        case LogPriority::Debug:
            return "D";
        case LogPriority::Info:
            return "I";
        case LogPriority::Warn:
            return "W";
        case LogPriority::Error:
            return "E";
    }
    return "?";
}

void vlog(const char* tag, LogPriority priority, const char* format, va_list args) {
    va_list copy;
    // The first vsnprintf uses up the list it reads, so measuring takes a copy and args stays
    // unread for the second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    // An empty message or a formatting error (negative length) still sends an empty line. For
    // "x=%d" with 42 the length is 4 and the buffer 5, for the terminator.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    if (currentSink()) {
        currentSink()(tag, priority, line);
    } else {
        defaultLogSink(tag, priority, line);
    }
}

}  // namespace

void log(const char* tag, LogPriority priority, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(tag, priority, format, args);
    va_end(args);
}

void logDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(kGameLogTag, LogPriority::Debug, format, args);
    va_end(args);
}

void logWarn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(kGameLogTag, LogPriority::Warn, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(kGameLogTag, LogPriority::Error, format, args);
    va_end(args);
}

void setLogSink(LogSink sink) {
    currentSink() = std::move(sink);
}

void defaultLogSink(const char* tag, LogPriority priority, const std::string& line) {
    FILE* file = logFile();
    if (file) {
        std::fprintf(file, "%s/%s: %s\n", priorityLetter(priority), tag, line.c_str());
        // Flushed per line, so a later crash does not lose lines held in the stdio buffer.
        std::fflush(file);
    }
    if (!file || priority >= consolePriority()) {
        std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(priority), tag, line.c_str());
        std::fflush(stderr);
    }
}

void setConsolePriority(LogPriority lowest) {
    consolePriority() = lowest;
}

bool setLogFile(const std::string& path) {
    if (path.empty()) {
        if (logFile())
            std::fclose(logFile());
        logFile() = nullptr;
        return true;
    }
    // The new file is opened before the old one is closed, so a failure leaves logging as it was.
    FileIo* io = FileIo::get();
    const int fd = io->open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    FILE* file = ::fdopen(fd, "a");
    if (!file) {
        // fdopen takes the descriptor over only when it succeeds; here it is still ours to close.
        io->close(fd);
        return false;
    }
    if (logFile()) {
        std::fclose(logFile());
    }
    logFile() = file;
    return true;
}

}  // namespace engine
