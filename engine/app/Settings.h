// The player's key/value store: bools and floats by key, kept as JSON in the writable folder.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/base/FileIo.h"

namespace engine {

class Settings {
public:
    // The points of a flush, in order (those of the atomic writer); a test hook may stop the
    // writer at any of them.
    using FlushStage = FileIo::WriteStage;
    // Returning false makes the flush fail at that stage, as a failed system call would.
    using FlushHook = FileIo::StageCheck;

    static constexpr const char* kFileName = "settings.json";
    // A file that cannot be read or parsed at all is renamed to this (after kFileName), replacing
    // an older one, so the defaults the game then writes do not wipe it out.
    static constexpr const char* kSetAsideSuffix = ".bad";
    // A settings file is a few hundred bytes: anything beyond this is not read, and is set aside
    // as unreadable.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    // Reads the file in the writable folder on first use.
    static Settings* getInstance();
    // Forgets the instance, so the next getInstance() reads the file again, as a restart does.
    static void resetInstance();

    // A missing key, or one holding the other type, gives the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    void setFloatForKey(const std::string& key, float value);
    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }

    // Replaces the file atomically through FileIo::writeFileAtomically: a crash or power cut
    // leaves the old file or the new one, never a mixture. False, with a log line, when the file
    // could not be replaced.
    bool flush();

    const std::string& getFilePath() const { return m_filePath; }
    static void setFlushHook(FlushHook hook);

private:
    explicit Settings(std::string filePath);
    // Reads the file value by value: a bad value or key is skipped with a log line, the rest
    // kept.
    void load();
    void setAside(const char* why);

    using Value = std::variant<bool, float>;
    std::string m_filePath;
    std::map<std::string, Value> m_values;
};

}  // namespace engine
