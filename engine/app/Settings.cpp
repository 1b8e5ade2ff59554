#include "engine/app/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/app/FileUtils.h"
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

bool passes(Settings::FlushStage stage) {
    return !flushHook() || flushHook()(stage);
}

bool writeAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

Settings* Settings::getInstance() {
    std::unique_ptr<Settings>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new Settings(FileUtils::getInstance()->getWritablePath() + kFileName));
        slot->load();
    }
    return slot.get();
}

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
    if (::stat(m_filePath.c_str(), &info) != 0 && errno == ENOENT)
        return;

    const std::optional<std::string> text = FileUtils::getInstance()->getStringFromFile(m_filePath);
    if (!text) {
        logError("Settings: \"%s\" cannot be read; starting with no settings", m_filePath.c_str());
        return;
    }
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        logError("Settings: \"%s\" is not a settings file; starting with no settings",
                 m_filePath.c_str());
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_boolean()) {
            m_values[key] = value.get<bool>();
        } else if (value.is_number()) {
            m_values[key] = value.get<float>();
        } else {
            logWarn("Settings: ignoring \"%s\", which is neither a bool nor a number", key.c_str());
        }
    }
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const {
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return defaultValue;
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
    if (!FileUtils::createDirectories(folder)) {
        logError("Settings: cannot create the folder \"%s\"", folder.c_str());
        return false;
    }
    // The temporary sits beside the file, so the rename stays within one file system.
    const std::string temporary = m_filePath + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("Settings: cannot write \"%s\": %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    const char* failure = nullptr;
    int error = 0;
    auto check = [&](bool ok, const char* step) {
        if (!ok && !failure) {
            failure = step;
            error = errno ? errno : EIO;
        }
        return ok;
    };
    errno = 0;
    if (check(writeAll(fd, text) && passes(FlushStage::TemporaryWritten), "write")) {
        check(::fsync(fd) == 0 && passes(FlushStage::TemporarySynced), "sync");
    }
    check(::close(fd) == 0, "close");
    if (!failure)
        check(::rename(temporary.c_str(), m_filePath.c_str()) == 0, "rename");
    if (failure) {
        logError("Settings: %s of \"%s\" failed (%s); the old settings file is kept", failure,
                 temporary.c_str(), std::strerror(error));
        ::unlink(temporary.c_str());
        return false;
    }
    if (!passes(FlushStage::Renamed) || !syncFolder(folder)) {
        logError(
            "Settings: cannot sync the folder \"%s\"; the new file may not survive a "
            "power cut",
            folder.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
