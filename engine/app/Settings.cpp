#include "engine/app/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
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

// What stands in for a token the JSON library would refuse, so that one bad entry costs that
// entry alone: a string that is not valid text becomes a string starting with kBadTextMark (a
// key so marked is skipped), a number beyond a double's range becomes kOutOfRangeMark.
constexpr const char* kBadTextMark = "\x01";
constexpr const char* kOutOfRangeMark = "\x02";

// The file's text with every string the library would refuse (invalid UTF-8, raw control
// characters, bad escapes) and every number it would refuse (beyond a double) replaced by a
// marked string. Only the tokens are looked at, one by one; the library parses the result.
std::string textWithBadTokensMarked(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    std::string out;
    out.reserve(n);
    size_t badStrings = 0;
    size_t i = 0;
    while (i < n) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '"') {
            size_t end = i + 1;
            while (end < n && bytes[end] != '"')
                end += bytes[end] == '\\' ? 2 : 1;
            if (end >= n) {
                out.append(bytes.begin() + static_cast<ptrdiff_t>(i), bytes.end());
                break;
            }
            const std::string token(bytes.begin() + static_cast<ptrdiff_t>(i),
                                    bytes.begin() + static_cast<ptrdiff_t>(end) + 1);
            if (nlohmann::json::accept(token)) {
                out += token;
            } else {
                // Numbered, so two bad keys stay two entries.
                out += "\"\\u0001" + std::to_string(badStrings++) + "\"";
            }
            i = end + 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < n && std::strchr("+-.eE0123456789", static_cast<char>(bytes[end])) &&
                   bytes[end] != 0)
                ++end;
            const std::string token(bytes.begin() + static_cast<ptrdiff_t>(i),
                                    bytes.begin() + static_cast<ptrdiff_t>(end));
            char* stop = nullptr;
            const double value = std::strtod(token.c_str(), &stop);
            const bool wholeToken = stop == token.c_str() + token.size();
            out += wholeToken && std::isinf(value) ? std::string("\"\\u0002\"") : token;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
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
    if (FileIo::get()->lstat(m_filePath.c_str(), &info) != 0 && errno == ENOENT)
        return;

    // Only a regular file is read, and opening never waits: a named pipe in its place would
    // otherwise hold the start-up until something wrote to it.
    std::vector<uint8_t> bytes;
    if (!FileIo::readRegularFile(m_filePath, bytes, kMaxFileBytes)) {
        const int error = errno;
        const char* why = error == EISDIR  ? "not a regular file"
                          : error == EFBIG ? "larger than a settings file can be"
                                           : std::strerror(error);
        if (error == EISDIR) {
            logError("Settings: \"%s\" cannot be read (%s); starting with no settings",
                     m_filePath.c_str(), why);
        } else {
            setAside(why);
        }
        return;
    }
    const nlohmann::json document =
        nlohmann::json::parse(textWithBadTokensMarked(bytes), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        setAside("not a settings file");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (!key.empty() && key[0] == kBadTextMark[0]) {
            logWarn("Settings: ignoring a key that is not valid text");
        } else if (value.is_boolean()) {
            m_values[key] = value.get<bool>();
        } else if (value.is_number() && std::isfinite(value.get<float>())) {
            m_values[key] = value.get<float>();
        } else if (value.is_number() || value == kOutOfRangeMark) {
            // JSON has no infinity: kept, it would be written back as null.
            logWarn("Settings: ignoring \"%s\", a number out of range", key.c_str());
        } else {
            logWarn("Settings: ignoring \"%s\", which is neither a bool nor a number", key.c_str());
        }
    }
}

void Settings::setAside(const char* why) {
    // Kept for whoever wants to look at it, in place of an older one; the defaults written later
    // must not be the only trace of what the player had.
    const std::string aside = m_filePath + kSetAsideSuffix;
    if (FileIo::get()->rename(m_filePath.c_str(), aside.c_str()) == 0) {
        logError("Settings: \"%s\" is %s; moved to \"%s\", starting with no settings",
                 m_filePath.c_str(), why, aside.c_str());
    } else {
        logError(
            "Settings: \"%s\" is %s and could not be moved aside (%s); starting with no "
            "settings",
            m_filePath.c_str(), why, std::strerror(errno));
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
