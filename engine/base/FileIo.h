// The POSIX calls through which the engine and the game write files, behind a seam so that a test
// can make any of them fail (a full disk, a failed rename) where permissions cannot; and the one
// reader of whole files from the disk.
#pragma once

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
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);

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
    // On failure nothing is left behind and the reason is logged.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                                    const StageCheck& check = {});
    static constexpr const char* kTemporarySuffix = ".part";
    static std::string temporaryPathFor(const std::string& path) { return path + kTemporarySuffix; }

    // Removes from dir the temporaries that writes cut short by the end of the process (a kill,
    // a power cut) left behind: the regular files named temporaryPathFor(name) for a name that
    // `written` accepts; links, folders and every other name stay. Appends the paths removed.
    // A missing folder is nothing to do; one that cannot be read is logged and skipped.
    static void removeTemporaries(const std::string& dir,
                                  const std::function<bool(const std::string& name)>& written,
                                  std::vector<std::string>& removed);

    // The whole of a regular file. Anything else (a folder, a named pipe, a device) is refused
    // without blocking, and the buffer is sized from the file's status, never by seeking. False
    // with errno set (EISDIR for what is not a regular file, ENOMEM when the bytes do not fit).
    static bool readRegularFile(const std::string& path, std::vector<uint8_t>& out);
    // True for an existing regular file (symbolic links followed).
    static bool isRegularFile(const std::string& path);
    // True for a regular file itself, never a symbolic link (whatever it points to).
    static bool isRegularFileNotLink(const std::string& path);
};

}  // namespace engine
