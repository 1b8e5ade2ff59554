#include "engine/app/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

template <typename Buffer>
bool readWholeFile(const std::string& path, Buffer& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    out.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    reset();
}

void FileUtils::reset() {
    m_contentRoot.clear();
    m_writablePath = defaultWritablePath();
}

std::string FileUtils::defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/yumbelle/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/yumbelle/";
    return "./";
}

void FileUtils::setContentRoot(const std::string& folder) {
    m_contentRoot = folder;
}

void FileUtils::setWritablePath(const std::string& folder) {
    m_writablePath = folder.empty() ? defaultWritablePath() : withTrailingSlash(folder);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.front() == '/' || m_contentRoot.empty())
        return name;
    return withTrailingSlash(m_contentRoot) + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty())
        return false;
    struct stat info {};
    return ::stat(fullPathForFilename(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

template <typename Buffer>
std::optional<Buffer> FileUtils::readFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    Buffer contents;
    if (name.empty() || !readWholeFile(path, contents)) {
        logWarn("FileUtils: cannot read \"%s\": %s", path.c_str(),
                name.empty() ? "empty name" : std::strerror(errno));
        return std::nullopt;
    }
    return contents;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    return readFile<std::string>(name);
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    return readFile<std::vector<uint8_t>>(name);
}

bool FileUtils::createDirectories(const std::string& folder) {
    if (folder.empty())
        return false;
    std::string partial;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos)
            slash = folder.size();
        partial = folder.substr(0, slash);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            logWarn("FileUtils: cannot create folder \"%s\": %s", partial.c_str(),
                    std::strerror(errno));
            return false;
        }
        start = slash + 1;
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace engine
