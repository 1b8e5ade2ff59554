/*
 * Holds bools and floats by key in a map that is filled from a JSON file once and written back
 * only by flush(). getInstance() creates the object and loads it on first use; setters change
 * memory alone, so whatever isn't flushed is lost on resetInstance(). The instance and the flush
 * hook live in function-local statics, separate from each other, so a hook stays set when the
 * instance is reset.
 */
#include "engine/app/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/app/FileUtils.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

std::unique_ptr<Settings>& instanceSlot() {
    static std::unique_ptr<Settings> instance;
    return instance;
}

Settings::FlushHook& flushHook() {
    static Settings::FlushHook hook;
    return hook;
}

// "/data/settings.json" gives "/data", "/settings.json" gives "/", and a bare "settings.json"
// gives the current folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

}  // namespace

Settings* Settings::getInstance() {
    std::unique_ptr<Settings>& slot = instanceSlot();
    if (!slot) {
        // Folder and name are joined as they are; no slash is put between them here.
        slot.reset(new Settings(FileUtils::getInstance()->getWritablePath() + kFileName));
        slot->load();
    }
    return slot.get();
}

// Pointers obtained earlier from getInstance() dangle after this.
void Settings::resetInstance() {
    instanceSlot().reset();
}

void Settings::setFlushHook(FlushHook hook) {
    flushHook() = std::move(hook);
}

Settings::Settings(std::string filePath) : m_filePath(std::move(filePath)) {}

void Settings::load() {
    m_values.clear();
    struct stat info {};
    // A missing file is the normal first start, so it gets no log line. Other stat errors go on to
    // the read, which reports them.
    if (::stat(m_filePath.c_str(), &info) != 0 && errno == ENOENT)
        return;

    // Only a regular file is read, and opening never waits: a named pipe in its place would
    // otherwise hold the start-up until something wrote to it.
    std::vector<uint8_t> bytes;
    if (!FileIo::readRegularFile(m_filePath, bytes)) {
        logError("Settings: \"%s\" cannot be read (%s); starting with no settings",
                 m_filePath.c_str(), errno == EISDIR ? "not a regular file" : std::strerror(errno));
        return;
    }
    // The last argument turns exceptions off; text that can't be parsed comes back as a discarded
    // value, tested below.
    const nlohmann::json document =
        nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        logError("Settings: \"%s\" is not a settings file; starting with no settings",
                 m_filePath.c_str());
        return;
    }
    // Entries skipped here are absent from m_values, so the next flush() writes the file without
    // them.
    for (const auto& [key, value] : document.items()) {
        if (value.is_boolean()) {
            m_values[key] = value.get<bool>();
        } else if (value.is_number() && std::isfinite(value.get<float>())) {
            // Integers become floats too, so large ones are rounded: 16777217 is held as 16777216.
            m_values[key] = value.get<float>();
        } else if (value.is_number()) {
            // JSON has no infinity: kept, it would be written back as null.
            logWarn("Settings: ignoring \"%s\", a number out of range", key.c_str());
        } else {
            logWarn("Settings: ignoring \"%s\", which is neither a bool nor a number", key.c_str());
        }
    }
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const {
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return defaultValue;
    // get_if gives null when the key holds a float, so a type mismatch ends in the default instead
    // of an exception.
    const bool* value = std::get_if<bool>(&found->second);
    return value ? *value : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    m_values[key] = value;
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) const {
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

void Settings::setFloatForKey(const std::string& key, float value) {
    m_values[key] = value;
}

bool Settings::flush() {
    // Starts as an explicit object: a default-constructed value would be written as null when
    // there are no settings, and load() rejects anything but an object.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            document[key] = *flag;
        } else {
            document[key] = std::get<float>(value);
        }
    }
    const std::string text = document.dump(2) + "\n";

    const std::string folder = folderOf(m_filePath);
    // The writer puts its temporary file in this folder, so the folder has to exist first.
    if (!FileUtils::createDirectories(folder)) {
        logError("Settings: cannot create the folder \"%s\"", folder.c_str());
        return false;
    }
    // One atomic writer for every file: a temporary beside the file, synced, renamed over it.
    if (!FileIo::writeFileAtomically(m_filePath, text.data(), text.size(), flushHook())) {
        logError("Settings: \"%s\" could not be replaced; the old settings file is kept",
                 m_filePath.c_str());
        // The values stay in memory, so a later flush() can try again.
        return false;
    }
    return true;
}

}  // namespace engine
