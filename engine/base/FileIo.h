// Every file-system call of the engine and the game goes through here: the POSIX calls behind a
// seam, so that a test can make any of them fail (a full disk, a failed rename, a folder that
// cannot be read half-way) where permissions cannot; and on them the few operations the game
// needs: the atomic write, the whole-file read, the one folder walker, the one regular-file open
// and the one delete.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FileIo {
public:
    virtual ~FileIo() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* data, size_t size);
    virtual ssize_t pread(int fd, void* data, size_t size, int64_t offset);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fstat(int fd, struct stat* info);
    virtual int fsync(int fd);
    virtual int close(int fd);
    // The path's own status (a link is not followed) and that of what it names.
    virtual int lstat(const char* path, struct stat* info);
    virtual int stat(const char* path, struct stat* info);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int mkdir(const char* path, mode_t mode);
    virtual int rmdir(const char* path);
    virtual DIR* opendir(const char* path);
    // The next entry; null at the end with errno 0, or on a failure with errno set.
    virtual dirent* readdir(DIR* dir);
    virtual int closedir(DIR* dir);

    // The installed calls (the system's unless a test installed others).
    static FileIo* get();
    // Not owned; null puts the system's calls back.
    static void set(FileIo* io);

    // The points of an atomic write, in order.
    enum class WriteStage { TemporaryWritten, TemporarySynced, Renamed };
    // Returning false makes the write fail at that stage, as a failed system call would (a test
    // hook; a failure at Renamed comes after the new file has replaced the old).
    using StageCheck = std::function<bool(WriteStage stage)>;

    // Writes the bytes to a temporary file beside path (temporaryPathFor), flushes it to the
    // disk and renames it over path, so that path is either the old file or the whole new one.
    // Whatever an earlier write left at the temporary name is removed first (a file or a link
    // itself, never what a link names), and the temporary is then made new: an entry that is
    // still there (a folder, or one made in between) or a link makes the write fail, so no
    // link planted there is ever written through. On failure nothing is left behind and the
    // reason is logged.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                                    const StageCheck& check = {});
    static constexpr const char* kTemporarySuffix = ".part";
    static std::string temporaryPathFor(const std::string& path) { return path + kTemporarySuffix; }

    // Removes from dir the temporaries that writes cut short by the end of the process (a kill,
    // a power cut) left behind: the regular files named temporaryPathFor(name) for a name that
    // `written` accepts; links, folders and every other name stay. Appends the paths removed.
    // A missing folder is nothing to do; one that cannot be read through is logged and nothing
    // in it is removed.
    static void removeTemporaries(const std::string& dir,
                                  const std::function<bool(const std::string& name)>& written,
                                  std::vector<std::string>& removed);

    // The names in dir but "." and "..", in the file system's order. A folder that cannot be
    // opened, or whose reading fails part-way, is false with errno set and names empty: never
    // taken for an empty or a shorter folder. The caller logs the failure in its own words (a
    // missing folder, ENOENT, is often no error).
    static bool listFolder(const std::string& dir, std::vector<std::string>& names);

    // What a path is, by its own status (a link is a link, whatever it names).
    enum class Kind { Missing, RegularFile, Folder, Link, Other, Unknown };
    // Unknown when the status cannot be read (errno set), Missing when nothing has the name.
    static Kind kindOf(const std::string& path);

    // Opens a regular file for reading. Anything else (a folder, a named pipe, a device) is
    // refused without blocking (EISDIR); with noLinks a link is refused too (ELOOP). The open
    // descriptor, its size in size when given; -1 with errno set on failure.
    static int openRegularFile(const std::string& path, int64_t* size = nullptr,
                               bool noLinks = false);
    // Up to size bytes at offset of an open file; the number read (fewer at the end of the file
    // or on a failure).
    static size_t readAt(int fd, int64_t offset, void* out, size_t size);

    // The whole of a regular file. Anything else (a folder, a named pipe, a device) is refused
    // without blocking, and the buffer is sized from the file's status, never by seeking. False
    // with errno set (EISDIR for what is not a regular file, ENOMEM when the bytes do not fit,
    // EFBIG for a file of more than maxBytes, found without reading it).
    static bool readRegularFile(const std::string& path, std::vector<uint8_t>& out,
                                size_t maxBytes = SIZE_MAX);
    // True for an existing regular file (symbolic links followed).
    static bool isRegularFile(const std::string& path);
    // True for a regular file itself, never a symbolic link (whatever it points to).
    static bool isRegularFileNotLink(const std::string& path);

    // Deletes path when it is a regular file itself. A folder, a link or anything else there is
    // refused and left as it is, and nothing is ever removed recursively. A missing path is
    // nothing to do (true); a refusal or a failure is logged and false.
    static bool removeRegularFile(const std::string& path);

    // Makes the folder (permission bits mode less the umask); true when it was made or a
    // folder of that name is already there (a link to one counts). A failure is logged.
    static bool makeFolder(const std::string& path, mode_t mode = 0777);
};

}  // namespace engine
