// The one logging function: a tag, a priority and a printf-style message, sent to a settable sink.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogPriority { Verbose, Debug, Info, Warn, Error };

// The tag of the game's own lines; the platform bridges use "from jni".
inline constexpr const char* kGameLogTag = "yumbelle";

using LogSink = std::function<void(const char* tag, LogPriority priority, const std::string& line)>;

void log(const char* tag, LogPriority priority, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// A debug line under the game's tag.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning line under the game's tag.
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An error line under the game's tag.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink (the default writes "tag: line" to stderr); an empty sink restores the default.
void setLogSink(LogSink sink);
// Writes to stderr, or, when a file is set with setLogFile, every line to the file and the
// lines at or above the console priority to stderr as well.
void defaultLogSink(const char* tag, LogPriority priority, const std::string& line);
// Sends the default sink's output to a file (appending); false if it cannot be opened. An
// empty path closes the file, and every line goes to stderr again.
bool setLogFile(const std::string& path);
// The lowest priority the default sink shows on stderr while it writes to a file (Warn unless
// set): the file has every line, the console what a player needs to see.
void setConsolePriority(LogPriority lowest);

}  // namespace engine
