#include "FileUtility.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "SystemFunctionManager.h"
#include "engine/base/Log.h"

std::string FileUtility::getStoragePath() {
    return SystemFunctionManager::getInstance()->getSdCardPath();
}

bool FileUtility::createDirectory(const char* path) {
    if (!path || !*path) {
        return false;
    }
    if (::mkdir(path, 0777) == 0) {
        return true;
    }
    const int error = errno;
    struct stat status;
    if (error == EEXIST && ::stat(path, &status) == 0 && S_ISDIR(status.st_mode)) {
        return true;
    }
    engine::logError("cannot create folder %s: %s", path, std::strerror(error));
    return false;
}

std::string FileUtility::get_file_path(const char* dir, const char* name) {
    std::string path = dir ? dir : "";
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name ? name : "";
    return path;
}

bool FileUtility::is_dir(const char* path) {
    struct stat status;
    return path && ::lstat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool FileUtility::is_file(const char* path) {
    struct stat status;
    return path && ::lstat(path, &status) == 0 && S_ISREG(status.st_mode);
}

bool FileUtility::exists(const char* path) {
    struct stat status;
    return path && ::lstat(path, &status) == 0;
}

namespace {

bool removeEntry(const std::string& path);

bool emptyFolder(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        engine::logError("cannot open folder %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        ok = removeEntry(FileUtility::get_file_path(path.c_str(), entry->d_name)) && ok;
    }
    ::closedir(dir);
    return ok;
}

bool removeEntry(const std::string& path) {
    if (FileUtility::is_dir(path.c_str())) {
        if (!emptyFolder(path)) {
            return false;
        }
        if (::rmdir(path.c_str()) != 0) {
            engine::logError("cannot remove folder %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
        return true;
    }
    if (::unlink(path.c_str()) != 0) {
        engine::logError("cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

bool FileUtility::removeDir(const std::string& path) {
    if (is_dir(path.c_str())) {
        return emptyFolder(path);
    }
    if (!exists(path.c_str())) {
        return true;
    }
    return removeEntry(path);
}

bool FileUtility::isMillisecondFileName(const std::string& name, const char* extension) {
    const size_t length = std::strlen(extension);
    const size_t first = !name.empty() && name[0] == '-' ? 1 : 0;
    if (name.size() <= first + length ||
        name.compare(name.size() - length, length, extension) != 0) {
        return false;
    }
    for (size_t i = first; i < name.size() - length; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}
