/*
 * Exercises path joining, folder creation, status queries and folder emptying on a real temporary
 * folder, then checks that an atomic write either replaces the whole file or leaves the old one.
 * The fixture supplies the folder and the paths in it. The write tests install a substitute file
 * layer through engine::FileIo::set, whose overrides fail, shorten or disturb single calls and
 * hand the rest to the real ones. Such a substitute lives on a test's stack, so it must be
 * uninstalled before anything else uses the layer.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include "Classes/platform/FileUtility.h"
#include "engine/base/FileIo.h"
#include "support/TempFolder.h"

namespace {

class FileUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {}
    // Runs after the test body's locals are gone, and also after a failed ASSERT, so a file layer
    // that a test left installed does not reach the next test as a dangling pointer.
    void TearDown() override { engine::FileIo::set(nullptr); }
    std::string at(const std::string& name) const { return root + "/" + name; }

    // Must stay declared above root: members are initialised in declaration order, and root reads
    // its path.
    TempFolder m_temp{"yumbelle-files"};
    std::string root = m_temp.path();
};

TEST_F(FileUtilityTest, FilePathJoinsWithOneSlash) {
    struct Case {
        const char* dir;
        const char* name;
        const char* expected;
    };
    // One slash goes between the parts unless the folder already ends in one. A null folder counts
    // as an empty one, and a null name still leaves the slash at the end.
    const Case cases[] = {
        {"/sd/Yumbelle", "fav", "/sd/Yumbelle/fav"},
        {"/sd/Yumbelle/", "fav", "/sd/Yumbelle/fav"},
        {"", "a.png", "/a.png"},
        {nullptr, "a.png", "/a.png"},
        {"/sd", nullptr, "/sd/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtility::get_file_path(c.dir, c.name), c.expected) << c.expected;
    }
}

TEST_F(FileUtilityTest, CreateDirectoryHonoursTheUmaskAndAcceptsAnExistingFolder) {
    // With this mask a folder requested as 0777 comes out as 0777 & ~027 = 0750, the mode expected
    // below.
    const mode_t previous = umask(027);
    EXPECT_TRUE(FileUtility::createDirectory(at("album").c_str()));
    // umask returns the mask it replaces, so this one call both restores the old mask and shows
    // which one createDirectory left behind.
    EXPECT_EQ(umask(previous), 027) << "the process umask must be left alone";
    struct stat status;
    ASSERT_EQ(stat(at("album").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0750u);

    // An existing folder counts as success, but a plain file of that name does not. Missing
    // parents are not created either, so callers must make a nested path level by level.
    EXPECT_TRUE(FileUtility::createDirectory(at("album").c_str()));
    writeFile(at("file"), "x");
    EXPECT_FALSE(FileUtility::createDirectory(at("file").c_str()));
    EXPECT_FALSE(FileUtility::createDirectory(at("missing/child").c_str()));
    EXPECT_FALSE(FileUtility::createDirectory(""));
    EXPECT_FALSE(FileUtility::createDirectory(nullptr));
}

TEST_F(FileUtilityTest, StatusIsThePathsOwnNotALinksTarget) {
    mkdir(at("dir").c_str(), 0755);
    writeFile(at("file"), "x");
    ASSERT_EQ(symlink(at("dir").c_str(), at("link-to-dir").c_str()), 0);
    ASSERT_EQ(symlink(at("file").c_str(), at("link-to-file").c_str()), 0);

    EXPECT_TRUE(FileUtility::is_dir(at("dir").c_str()));
    EXPECT_FALSE(FileUtility::is_file(at("dir").c_str()));
    EXPECT_TRUE(FileUtility::is_file(at("file").c_str()));
    // A link is neither a folder nor a file here, even when its target exists. Code that walks a
    // tree can therefore tell a linked folder from a real one.
    EXPECT_FALSE(FileUtility::is_dir(at("link-to-dir").c_str()));
    EXPECT_FALSE(FileUtility::is_file(at("link-to-file").c_str()));
    EXPECT_FALSE(FileUtility::is_file(at("missing").c_str()));
    EXPECT_FALSE(FileUtility::is_dir(nullptr));
}

TEST_F(FileUtilityTest, RemoveDirEmptiesAFolderButKeepsItAndNeverFollowsALink) {
    mkdir(at("fav").c_str(), 0755);
    mkdir(at("fav/thumbnail").c_str(), 0755);
    writeFile(at("fav/1.png"), "a");
    writeFile(at("fav/thumbnail/1.png"), "b");
    mkdir(at("outside").c_str(), 0755);
    writeFile(at("outside/keep.png"), "c");
    ASSERT_EQ(symlink(at("outside").c_str(), at("fav/link").c_str()), 0);

    EXPECT_TRUE(FileUtility::removeDir(at("fav")));
    EXPECT_TRUE(FileUtility::is_dir(at("fav").c_str()));
    EXPECT_FALSE(FileUtility::exists(at("fav/thumbnail").c_str()));
    EXPECT_FALSE(FileUtility::exists(at("fav/1.png").c_str()));
    // The link's target still exists, so this can be false only if the link itself was removed.
    EXPECT_FALSE(FileUtility::exists(at("fav/link").c_str()));
    EXPECT_TRUE(FileUtility::is_file(at("outside/keep.png").c_str()));

    // Given a plain file, removeDir deletes the file itself, unlike a folder, which it empties and
    // keeps.
    EXPECT_TRUE(FileUtility::removeDir(at("outside/keep.png")));
    EXPECT_FALSE(FileUtility::exists(at("outside/keep.png").c_str()));
}

// Fails one call of the file layer the way a full disk or a broken medium would.
class FaultyFileIo : public engine::FileIo {
public:
    enum Fault { kNone, kOpen, kFirstWrite, kSecondWrite, kWriteZero, kFsync, kClose, kRename };
    explicit FaultyFileIo(Fault fault) : m_fault(fault) {}

    int open(const char* path, int flags, mode_t mode) override {
        return fail(kOpen, ENOSPC) ? -1 : engine::FileIo::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        ++m_writes;
        // The first-write fault hits call 1 and the second-write fault hits the later calls. For
        // the 11 bytes of "new picture", the latter strikes when 3 bytes are already in the
        // temporary file.
        if (fail(m_writes == 1 ? kFirstWrite : kSecondWrite, ENOSPC)) {
            return -1;
        }
        // Zero bytes without an error: a writer that merely loops until everything is written
        // would never end, so it has to treat this as a failure.
        if (m_fault == kWriteZero) {
            return 0;
        }
        // Short writes: the writer must carry on where the last one stopped.
        return engine::FileIo::write(fd, data, size < 3 ? size : 3);
    }
    int fsync(int fd) override { return fail(kFsync, EIO) ? -1 : engine::FileIo::fsync(fd); }
    int close(int fd) override {
        // The descriptor is really closed before the fault is reported, so the simulated failure
        // leaks nothing.
        const int result = engine::FileIo::close(fd);
        return fail(kClose, EIO) ? -1 : result;
    }
    int rename(const char* from, const char* to) override {
        return fail(kRename, EXDEV) ? -1 : engine::FileIo::rename(from, to);
    }

private:
    // Sets errno along with the failure, as a real system call does, for callers that read it.
    bool fail(Fault fault, int error) {
        if (m_fault != fault) {
            return false;
        }
        errno = error;
        return true;
    }
    Fault m_fault;
    int m_writes = 0;
};

TEST_F(FileUtilityTest, AtomicWriteLeavesTheOldFileWholeWhenAnyStepFails) {
    const FaultyFileIo::Fault faults[] = {
        FaultyFileIo::kOpen,      FaultyFileIo::kFirstWrite, FaultyFileIo::kSecondWrite,
        FaultyFileIo::kWriteZero, FaultyFileIo::kFsync,      FaultyFileIo::kClose,
        FaultyFileIo::kRename,
    };
    const std::string path = at("picture.jpg");
    writeFile(path, "old picture");
    for (FaultyFileIo::Fault fault : faults) {
        SCOPED_TRACE(fault);
        // A fresh object for each fault, because m_writes keeps counting for as long as the object
        // lives.
        FaultyFileIo io(fault);
        engine::FileIo::set(&io);
        EXPECT_FALSE(engine::FileIo::writeFileAtomically(path, "new picture", 11));
        engine::FileIo::set(nullptr);
        EXPECT_EQ(readFile(path), "old picture");
        EXPECT_FALSE(FileUtility::exists((path + ".part").c_str()));
    }
}

// Makes a link at the temporary name just before the temporary is made, as another program
// racing the write would.
class PlantsALinkBeforeOpening : public engine::FileIo {
public:
    explicit PlantsALinkBeforeOpening(std::string target) : m_target(std::move(target)) {}
    int open(const char* path, int flags, mode_t mode) override {
        // Runs inside open, hence after any clearing of the name the writer did beforehand. The
        // open itself must refuse a name that is taken.
        symlink(m_target.c_str(), path);
        return FileIo::open(path, flags, mode);
    }

private:
    std::string m_target;
};

TEST_F(FileUtilityTest, AtomicWriteNeverWritesThroughWhatIsAtItsTemporaryName) {
    const std::string path = at("settings.json");
    const std::string temporary = path + ".part";
    const std::string victim = at("victim");
    mkdir(at("dir").c_str(), 0755);
    PlantsALinkBeforeOpening planter(victim);
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool written;
    };
    const Case cases[] = {
        {"a link to another file", [&] { symlink(victim.c_str(), temporary.c_str()); }, true},
        {"a dangling link", [&] { symlink(at("nowhere").c_str(), temporary.c_str()); }, true},
        {"a link to a folder", [&] { symlink(at("dir").c_str(), temporary.c_str()); }, true},
        {"a leftover file", [&] { writeFile(temporary, "cut short"); }, true},
        {"a folder", [&] { mkdir(temporary.c_str(), 0755); }, false},
        {"a link made just before the open", [&] { engine::FileIo::set(&planter); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are reset per case, since a successful case leaves "new" at path.
        writeFile(path, "old");
        writeFile(victim, "victim");
        c.plant();
        EXPECT_EQ(engine::FileIo::writeFileAtomically(path, "new", 3), c.written);
        engine::FileIo::set(nullptr);
        EXPECT_EQ(readFile(victim), "victim");
        EXPECT_FALSE(FileUtility::exists(at("nowhere").c_str()));
        EXPECT_TRUE(FileUtility::is_file(path.c_str())) << "the file itself, never a link";
        EXPECT_EQ(readFile(path), c.written ? "new" : "old");
        EXPECT_TRUE(FileUtility::is_dir(at("dir").c_str()));
        // Checked only after success: in the folder case the obstacle is still there.
        if (c.written) {
            EXPECT_FALSE(FileUtility::exists(temporary.c_str()));
        }
        // Clears whatever is left for the next case: unlink takes a file or link, rmdir a folder,
        // and the call that does not fit just fails.
        unlink(temporary.c_str());
        rmdir(temporary.c_str());
    }
}

TEST_F(FileUtilityTest, AtomicWriteCompletesAfterShortWrites) {
    // Without a fault the layer still caps a write at 3 bytes, so these 10 bytes need four calls:
    // 3, 3, 3 and 1.
    FaultyFileIo io(FaultyFileIo::kNone);
    engine::FileIo::set(&io);
    EXPECT_TRUE(engine::FileIo::writeFileAtomically(at("new.jpg"), "0123456789", 10));
    EXPECT_EQ(readFile(at("new.jpg")), "0123456789");
    EXPECT_FALSE(engine::FileIo::writeFileAtomically(at("missing/new.jpg"), "x", 1));
}

}  // namespace
