// The POSIX calls through which the engine and the game write files, behind a seam so that a test
// can make any of them fail (a full disk, a failed rename) where permissions cannot.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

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

    // Writes the bytes to a temporary file beside path, flushes it to the disk and renames it
    // over path, so that path is either the old file or the whole new one. On failure nothing
    // is left behind and the reason is logged.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
};

}  // namespace engine
