/*
 * Forwards a set of virtual calls to POSIX and builds whole-file and folder operations on top of
 * them. The static operations fetch the installed object through get(), so replacing it with set()
 * redirects them too; only the final folder flush of an atomic write goes straight to the system.
 * Transfers continue after short or interrupted calls, and errno is saved wherever clean-up could
 * overwrite it. The installed pointer is shared without a lock, so set() must not run alongside
 * other file work.
 */
#include "engine/base/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Holds the one pointer that get() and set() share; null stands for the system's calls.
FileIo*& installed() {
    static FileIo* io = nullptr;
    return io;
}

// Takes the error as a value, so a caller can save it before further calls change errno.
void logErrno(const char* what, const std::string& path, int error) {
    logError("%s %s: %s", what, path.c_str(), std::strerror(error));
}

// Flushes the folder entry of a rename; not every file system supports it, so failure is
// ignored.
void syncParent(const std::string& path) {
    // "saves/a.dat" gives "saves/", "/a.dat" gives "/", and a bare "a.dat" gives ".", the current
    // folder.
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

ssize_t FileIo::read(int fd, void* data, size_t size) {
    return ::read(fd, data, size);
}

ssize_t FileIo::pread(int fd, void* data, size_t size, int64_t offset) {
    return ::pread(fd, data, size, static_cast<off_t>(offset));
}

ssize_t FileIo::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileIo::fstat(int fd, struct stat* info) {
    return ::fstat(fd, info);
}

int FileIo::fsync(int fd) {
    return ::fsync(fd);
}

int FileIo::close(int fd) {
    return ::close(fd);
}

int FileIo::lstat(const char* path, struct stat* info) {
    return ::lstat(path, info);
}

int FileIo::stat(const char* path, struct stat* info) {
    return ::stat(path, info);
}

int FileIo::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileIo::unlink(const char* path) {
    return ::unlink(path);
}

int FileIo::mkdir(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}

int FileIo::rmdir(const char* path) {
    return ::rmdir(path);
}

DIR* FileIo::opendir(const char* path) {
    return ::opendir(path);
}

dirent* FileIo::readdir(DIR* dir) {
    // A null result means both the end and a failure, and the system leaves errno alone at the
    // end; clearing it first tells the two apart.
    errno = 0;
    return ::readdir(dir);
}

int FileIo::closedir(DIR* dir) {
    return ::closedir(dir);
}

FileIo* FileIo::get() {
    static FileIo system;
    return installed() ? installed() : &system;
}

void FileIo::set(FileIo* io) {
    installed() = io;
}

// Once the temporary is open, the first failure is kept in error and makes the later steps be
// skipped, except closing the descriptor. The rename comes only after every byte is written,
// flushed and closed, so a failure before it leaves the old file untouched.
bool FileIo::writeFileAtomically(const std::string& path, const void* data, size_t size,
                                 const StageCheck& check) {
    FileIo* io = get();
    // A refused stage sets errno to EIO, so the code below handles it just like a failed system
    // call. Without a check every stage passes.
    auto passes = [&check](WriteStage stage) {
        if (!check || check(stage)) {
            return true;
        }
        errno = EIO;
        return false;
    };
    const std::string temporary = temporaryPathFor(path);
    // A leftover of an earlier write cut short, or a link planted in its place, is removed
    // itself (never what a link names); the temporary is then made new, refusing whatever is
    // still or again there and any link, so the bytes go into a file of this write's own.
    struct stat leftover {};
    if (io->lstat(temporary.c_str(), &leftover) == 0) {
        // A folder is left alone here, and the exclusive open below then fails on it. ENOENT means
        // the leftover vanished after lstat, which is just as good.
        if (!S_ISDIR(leftover.st_mode) && io->unlink(temporary.c_str()) != 0 && errno != ENOENT) {
            logErrno("cannot remove the leftover", temporary, errno);
            return false;
        }
    } else if (errno != ENOENT) {
        logErrno("cannot check", temporary, errno);
        return false;
    }
    // The mode is 0666 less the umask. The renamed file is a new one, so permissions set on the
    // old file are not carried over.
    const int fd =
        io->open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        logErrno("cannot create", temporary, errno);
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    int error = 0;
    // A write may take only part of the bytes: if 6 of 10 are taken, the next call offers the
    // remaining 4 from offset 6. An interrupted call is repeated with nothing counted.
    while (done < size) {
        const ssize_t written = io->write(fd, bytes + done, size - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        // No progress and no errno would repeat this loop forever, so it is reported as a full
        // disk.
        if (written == 0) {
            error = ENOSPC;
            break;
        }
        done += static_cast<size_t>(written);
    }
    if (!error && !passes(WriteStage::TemporaryWritten)) {
        error = errno;
    }
    // Flushing before the rename matters: otherwise a power cut could leave the new name on a file
    // whose bytes never reached the disk.
    if (!error && (io->fsync(fd) != 0 || !passes(WriteStage::TemporarySynced))) {
        error = errno;
    }
    // Closes after a failure too, so the descriptor is not leaked; an error from closing counts
    // only if nothing failed earlier.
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
    // The temporary no longer exists under its own name here, so there is nothing to remove, and
    // false does not mean that the old contents are still in place.
    if (!passes(WriteStage::Renamed)) {
        logErrno("cannot finish writing", path, errno);
        return false;
    }
    syncParent(path);
    return true;
}

// Checks the kind on the open descriptor instead of the path, so the file checked is the file
// returned even if the path is replaced meanwhile. On success the caller must close the
// descriptor.
int FileIo::openRegularFile(const std::string& path, int64_t* size, bool noLinks) {
    FileIo* io = get();
    // O_NONBLOCK: opening a named pipe with no writer would otherwise wait forever. It changes
    // nothing for a regular file, the only kind read.
    const int fd =
        io->open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (noLinks ? O_NOFOLLOW : 0), 0);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    int error = 0;
    if (io->fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = EISDIR;
    }
    // Closing can change errno, so the reason is put back afterwards.
    if (error) {
        io->close(fd);
        errno = error;
        return -1;
    }
    if (size) {
        *size = static_cast<int64_t>(info.st_size);
    }
    return fd;
}

// Reads at an explicit offset and leaves the descriptor's own position alone. Asking for 100 bytes
// at offset 950 of a 1000-byte file returns 50. A failure also just shortens the count, so callers
// must compare it with size.
size_t FileIo::readAt(int fd, int64_t offset, void* out, size_t size) {
    FileIo* io = get();
    auto* bytes = static_cast<uint8_t*>(out);
    size_t done = 0;
    while (done < size) {
        const ssize_t n =
            io->pread(fd, bytes + done, size - done, offset + static_cast<int64_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

// Sizes the buffer from the file's status but trusts only a read of 0 bytes as the end, since the
// file may grow or shrink meanwhile.
bool FileIo::readRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    FileIo* io = get();
    int64_t fileSize = 0;
    const int fd = openRegularFile(path, &fileSize);
    if (fd < 0) {
        return false;
    }
    // Sets errno last, because closing may change it, and empties out so no partial contents reach
    // the caller.
    auto fail = [io, fd, &out](int error) {
        io->close(fd);
        out.clear();
        errno = error;
        return false;
    };
    // Held as 64 bits: on a 32-bit system a file can be larger than memory can address. A file
    // beyond the limit is too large first, whether or not memory could hold it.
    if (fileSize >= 0 && static_cast<uint64_t>(fileSize) > maxBytes) {
        return fail(EFBIG);
    }
    // Staying below half of SIZE_MAX keeps the extra byte and the first doubling from overflowing
    // size_t.
    if (fileSize < 0 || static_cast<uint64_t>(fileSize) >= SIZE_MAX / 2) {
        return fail(ENOMEM);
    }
    try {
        // One byte more than the size, so that the end is seen without a second allocation.
        out.resize(static_cast<size_t>(fileSize) + 1);
    } catch (const std::bad_alloc&) {
        return fail(ENOMEM);
    } catch (const std::length_error&) {
        return fail(ENOMEM);
    }
    size_t done = 0;
    // A steady 10-byte file gets an 11-byte buffer: one read can return 10, and the next, with 1
    // byte of room, returns 0 and ends the loop.
    for (;;) {
        // The size check above saw only the status; this one catches a file that grows past the
        // limit during the read.
        if (done > maxBytes) {
            return fail(EFBIG);
        }
        // Room must be made before reading again: a read into no space returns 0 and would pass
        // for the end of the file. A full 11-byte buffer becomes 22.
        if (done == out.size()) {
            // The file grew while it was read.
            try {
                out.resize(out.size() * 2);
            } catch (const std::bad_alloc&) {
                return fail(ENOMEM);
            } catch (const std::length_error&) {
                return fail(ENOMEM);
            }
        }
        const ssize_t n = io->read(fd, out.data() + done, out.size() - done);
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
    io->close(fd);
    // Drops the spare room, leaving exactly the bytes that were read.
    out.resize(done);
    return true;
}

bool FileIo::isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && get()->stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileIo::isRegularFileNotLink(const std::string& path) {
    return !path.empty() && kindOf(path) == Kind::RegularFile;
}

FileIo::Kind FileIo::kindOf(const std::string& path) {
    struct stat info {};
    if (path.empty()) {
        // Sets errno as a failed lookup would, so callers can treat an empty path like any missing
        // one.
        errno = ENOENT;
        return Kind::Missing;
    }
    if (get()->lstat(path.c_str(), &info) != 0) {
        // ENOTDIR means that part of the path is not a folder, as in "a.dat/b", so nothing can
        // exist there. Other errors, such as a denied permission, leave the question open.
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Unknown;
    }
    if (S_ISREG(info.st_mode)) {
        return Kind::RegularFile;
    }
    if (S_ISDIR(info.st_mode)) {
        return Kind::Folder;
    }
    return S_ISLNK(info.st_mode) ? Kind::Link : Kind::Other;
}

bool FileIo::listFolder(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    FileIo* io = get();
    DIR* folder = io->opendir(dir.c_str());
    if (!folder) {
        return false;
    }
    int error = 0;
    for (;;) {
        // Cleared before every entry, since an installed readdir may not do so and a stale value
        // would look like a failure at the end.
        errno = 0;
        const dirent* entry = io->readdir(folder);
        if (!entry) {
            error = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    io->closedir(folder);
    if (error) {
        // A folder read part of the way is not a shorter folder.
        names.clear();
        errno = error;
        return false;
    }
    return true;
}

bool FileIo::removeRegularFile(const std::string& path) {
    FileIo* io = get();
    switch (kindOf(path)) {
        case Kind::Missing:
            return true;
        case Kind::RegularFile:
            break;
        case Kind::Unknown:
            logErrno("cannot delete", path, errno);
            return false;
        default:
            logError("not deleting %s: it is not a regular file", path.c_str());
            return false;
    }
    // A file that disappears between the check and the delete counts as deleted.
    if (io->unlink(path.c_str()) != 0 && errno != ENOENT) {
        logErrno("cannot delete", path, errno);
        return false;
    }
    return true;
}

// Makes only the last folder of the path; a missing parent is a failure.
bool FileIo::makeFolder(const std::string& path, mode_t mode) {
    FileIo* io = get();
    if (path.empty()) {
        logError("cannot create a folder without a name");
        return false;
    }
    // Tries to create first and looks only on failure, so a folder that another process makes at
    // the same moment still counts as success.
    if (io->mkdir(path.c_str(), mode) == 0) {
        return true;
    }
    // Saved because the stat below may overwrite it.
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && io->stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return true;
    }
    if (error == EEXIST) {
        logError("cannot create folder %s: something that is not a folder has its name",
                 path.c_str());
        return false;
    }
    logErrno("cannot create folder", path, error);
    return false;
}

// Must not run while a write to an accepted name is under way, since its live temporary looks the
// same as a leftover. The names are all collected before anything is deleted, so the folder does
// not change while it is being read.
void FileIo::removeTemporaries(const std::string& dir,
                               const std::function<bool(const std::string& name)>& written,
                               std::vector<std::string>& removed) {
    std::vector<std::string> names;
    if (!listFolder(dir, names)) {
        if (errno == ENOENT) {
            logDebug("no leftovers to remove: no folder %s", dir.c_str());
        } else {
            logErrno("cannot look for leftovers in", dir, errno);
        }
        return;
    }
    const size_t suffixLength = std::strlen(kTemporarySuffix);
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (const std::string& name : names) {
        // "a.dat.part" asks written about "a.dat". A file named just ".part" has no name before
        // the suffix and is skipped without asking.
        if (name.size() <= suffixLength ||
            name.compare(name.size() - suffixLength, suffixLength, kTemporarySuffix) != 0 ||
            !written(name.substr(0, name.size() - suffixLength))) {
            continue;
        }
        const std::string path = prefix + name;
        const Kind kind = kindOf(path);
        if (kind == Kind::Unknown) {
            logErrno("cannot check the leftover", path, errno);
        }
        if (kind != Kind::RegularFile) {
            continue;
        }
        // One failed delete is logged and the rest still go on; removed receives only paths that
        // are really gone.
        if (get()->unlink(path.c_str()) != 0) {
            logErrno("cannot remove the leftover", path, errno);
            continue;
        }
        removed.push_back(path);
    }
}

}  // namespace engine
