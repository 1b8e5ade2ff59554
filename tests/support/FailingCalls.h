// Fails one kind of file-system call on the paths that contain a given part, as a broken
// medium, a full or read-only disk, or a folder taken away while it is read would: for tests
// of what the game does when a file operation fails.
#pragma once

#include <cerrno>
#include <map>
#include <string>

#include "engine/base/FileIo.h"

namespace testsupport {

// Calls that are not chosen to fail go on to the base FileIo. A descriptor or DIR carries no path,
// so open and opendir remember the matching ones, and read, pread, write and readdir look them up
// there. A file opened before this object was in use is therefore never failed.
class FailingCalls : public engine::FileIo {
public:
    // ListingHalfWay gives the folder's first entry, then fails the next read.
    enum class Call { Listing, ListingHalfWay, Status, Open, Read, Write, Delete };

    FailingCalls(Call call, std::string pathPart, int error = EIO)
        : m_call(call), m_part(std::move(pathPart)), m_error(error) {}
    // Puts back no earlier FileIo: set(nullptr) drops whichever one is set at that moment.
    ~FailingCalls() override { engine::FileIo::set(nullptr); }

    // How many calls were failed.
    int failures() const { return m_failures; }

    DIR* opendir(const char* path) override {
        if (fails(Call::Listing, path)) {
            return nullptr;
        }
        DIR* dir = FileIo::opendir(path);
        // Recorded whatever the chosen call is; readdir checks for ListingHalfWay itself.
        if (dir && matches(path)) {
            m_reads[dir] = 0;
        }
        return dir;
    }
    dirent* readdir(DIR* dir) override {
        auto found = m_reads.find(dir);
        // The count goes up only for a matching folder in this mode. The first read finds 0,
        // passes and leaves 1; the second finds 1 and fails, as do all later ones.
        if (m_call == Call::ListingHalfWay && found != m_reads.end() && found->second++ > 0) {
            return failWith<dirent*>(nullptr);
        }
        return FileIo::readdir(dir);
    }
    int closedir(DIR* dir) override {
        // Forgotten on close, because a later opendir of another folder may return the same
        // address.
        m_reads.erase(dir);
        return FileIo::closedir(dir);
    }
    int lstat(const char* path, struct stat* info) override {
        return fails(Call::Status, path) ? -1 : FileIo::lstat(path, info);
    }
    int stat(const char* path, struct stat* info) override {
        return fails(Call::Status, path) ? -1 : FileIo::stat(path, info);
    }
    int open(const char* path, int flags, mode_t mode) override {
        if (fails(Call::Open, path)) {
            return -1;
        }
        const int fd = FileIo::open(path, flags, mode);
        if (fd >= 0 && matches(path)) {
            m_openFiles[fd] = path;
        }
        return fd;
    }
    ssize_t read(int fd, void* data, size_t size) override {
        return fails(Call::Read, fd) ? -1 : FileIo::read(fd, data, size);
    }
    ssize_t pread(int fd, void* data, size_t size, int64_t offset) override {
        return fails(Call::Read, fd) ? -1 : FileIo::pread(fd, data, size, offset);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        return fails(Call::Write, fd) ? -1 : FileIo::write(fd, data, size);
    }
    int close(int fd) override {
        // The system reuses descriptor numbers: a stale entry would fail reads and writes of an
        // unrelated file.
        m_openFiles.erase(fd);
        return FileIo::close(fd);
    }
    int unlink(const char* path) override {
        // A failed delete never reaches the system, so the file stays on the disk.
        return fails(Call::Delete, path) ? -1 : FileIo::unlink(path);
    }
    int rmdir(const char* path) override {
        return fails(Call::Delete, path) ? -1 : FileIo::rmdir(path);
    }

private:
    bool matches(const char* path) const {
        // A plain substring test: "fav" matches both "/a/fav/x.png" and "/a/favour.txt".
        return std::string(path).find(m_part) != std::string::npos;
    }
    bool fails(Call call, const char* path) {
        if (call != m_call || !matches(path)) {
            return false;
        }
        // Called for the count and errno only; the caller picks its own return value.
        failWith(0);
        return true;
    }
    bool fails(Call call, int fd) {
        if (call != m_call || m_openFiles.count(fd) == 0) {
            return false;
        }
        failWith(0);
        return true;
    }
    template <typename T>
    T failWith(T value) {
        ++m_failures;
        // Set last, so that nothing run here can overwrite it before the caller reads it.
        errno = m_error;
        return value;
    }

    Call m_call;
    std::string m_part;
    int m_error;
    int m_failures = 0;
    std::map<DIR*, int> m_reads;
    std::map<int, std::string> m_openFiles;
};

}  // namespace testsupport
