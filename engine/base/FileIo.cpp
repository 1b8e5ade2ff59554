#include "engine/base/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

namespace {

FileIo*& installed() {
    static FileIo* io = nullptr;
    return io;
}

void logErrno(const char* what, const std::string& path, int error) {
    logError("%s %s: %s", what, path.c_str(), std::strerror(error));
}

// Flushes the folder entry of a rename; not every file system supports it, so failure is
// ignored.
void syncParent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

int FileIo::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileIo::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileIo::fsync(int fd) {
    return ::fsync(fd);
}

int FileIo::close(int fd) {
    return ::close(fd);
}

int FileIo::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileIo::unlink(const char* path) {
    return ::unlink(path);
}

FileIo* FileIo::get() {
    static FileIo system;
    return installed() ? installed() : &system;
}

void FileIo::set(FileIo* io) {
    installed() = io;
}

bool FileIo::writeFileAtomically(const std::string& path, const void* data, size_t size,
                                 const StageCheck& check) {
    FileIo* io = get();
    auto passes = [&check](WriteStage stage) {
        if (!check || check(stage)) {
            return true;
        }
        errno = EIO;
        return false;
    };
    const std::string temporary = temporaryPathFor(path);
    // A leftover of an earlier crash is replaced: O_TRUNC.
    const int fd = io->open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        logErrno("cannot create", temporary, errno);
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    int error = 0;
    while (done < size) {
        const ssize_t written = io->write(fd, bytes + done, size - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        if (written == 0) {
            error = ENOSPC;
            break;
        }
        done += static_cast<size_t>(written);
    }
    if (!error && !passes(WriteStage::TemporaryWritten)) {
        error = errno;
    }
    if (!error && (io->fsync(fd) != 0 || !passes(WriteStage::TemporarySynced))) {
        error = errno;
    }
    if (io->close(fd) != 0 && !error) {
        error = errno;
    }
    if (!error && io->rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error) {
        logErrno("cannot write", path, error);
        io->unlink(temporary.c_str());
        return false;
    }
    if (!passes(WriteStage::Renamed)) {
        logErrno("cannot finish writing", path, errno);
        return false;
    }
    syncParent(path);
    return true;
}

bool FileIo::readRegularFile(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    // O_NONBLOCK: opening a named pipe with no writer would otherwise wait forever. It changes
    // nothing for a regular file, the only kind read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    auto fail = [fd, &out](int error) {
        ::close(fd);
        out.clear();
        errno = error;
        return false;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return fail(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(EISDIR);
    }
    try {
        // One byte more than the size, so that the end is seen without a second allocation.
        out.resize(static_cast<size_t>(info.st_size) + 1);
    } catch (const std::bad_alloc&) {
        return fail(ENOMEM);
    } catch (const std::length_error&) {
        return fail(ENOMEM);
    }
    size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            // The file grew while it was read.
            try {
                out.resize(out.size() * 2);
            } catch (const std::bad_alloc&) {
                return fail(ENOMEM);
            }
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    return true;
}

bool FileIo::isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileIo::isRegularFileNotLink(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void FileIo::removeTemporaries(const std::string& dir,
                               const std::function<bool(const std::string& name)>& written,
                               std::vector<std::string>& removed) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) {
        if (errno == ENOENT) {
            logDebug("no leftovers to remove: no folder %s", dir.c_str());
        } else {
            logErrno("cannot look for leftovers in", dir, errno);
        }
        return;
    }
    const size_t suffixLength = std::strlen(kTemporarySuffix);
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() > suffixLength &&
            name.compare(name.size() - suffixLength, suffixLength, kTemporarySuffix) == 0 &&
            written(name.substr(0, name.size() - suffixLength))) {
            found.push_back(name);
        }
    }
    ::closedir(folder);
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (const std::string& name : found) {
        const std::string path = prefix + name;
        if (!isRegularFileNotLink(path)) {
            continue;
        }
        if (get()->unlink(path.c_str()) != 0) {
            logErrno("cannot remove the leftover", path, errno);
            continue;
        }
        removed.push_back(path);
    }
}

}  // namespace engine
