/*
 * Checks how DeviceServices saves an image as a JPEG in an album folder below the back end's
 * storage root. The back end and the completion callback write into one event list, so a test sees
 * both the result and that it comes before the album refresh. The back end, the file layer and the
 * clock are process-wide; SetUp and the tests replace them, and TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "Classes/platform/DeviceServices.h"
#include "Classes/platform/FileUtility.h"
#include "Classes/platform/NullPlatformServices.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/FileIo.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "support/TempFolder.h"

namespace {

// A platform side with a settable storage root that records the album refreshes.
class AlbumBackend : public NullPlatformServices {
public:
    // Not owned; it has to be set before the first refresh, which uses it unchecked.
    std::vector<std::string>* events = nullptr;

    void refreshDCIM(const std::string& path) override { events->push_back("refresh " + path); }
};

// Fails every write of the file layer, as a full disk does.
class FullDisk : public engine::FileIo {
public:
    // Only writing is replaced, so a failure can come after the file was opened, which is when a
    // leftover file would be possible.
    ssize_t write(int, const void*, size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

// Unlike a listing without hidden files, this leaves out just the two folder entries, so a
// leftover file with a leading dot would show up. A missing folder gives an empty list.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") {
                names.push_back(e->d_name);
            }
        }
        closedir(d);
    }
    return names;
}

class PlatformSaveToAlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend.root = root;
        backend.events = &events;
        SystemFunctionManager::getInstance()->setBackend(&backend);
        // 250999 microseconds are cut, not rounded, to 250 milliseconds, hence the name
        // 1700000000250.jpg.
        engine::Clock::setFixed({1700000000, 250999});

        // 8 by 4 pixels of 4 bytes each make 128 bytes. The alpha of 128 is there so that the
        // saved picture can be seen to have lost it.
        std::vector<uint8_t> pixels(8 * 4 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 200;
            pixels[i + 1] = 60;
            pixels[i + 2] = 30;
            pixels[i + 3] = 128;
        }
        image = engine::Image::createWithRGBAData(8, 4, pixels);
        ASSERT_NE(image.get(), nullptr);
    }
    void TearDown() override {
        // The image is released before the pool is drained, and the back end is unset before this
        // fixture, which holds it, goes.
        image = nullptr;
        engine::AutoreleasePool::getInstance().drain();
        engine::FileIo::set(nullptr);
        SystemFunctionManager::getInstance()->setBackend(nullptr);
        engine::Clock::useSystemClock();
    }
    void save(engine::Image* picture) {
        DeviceServices().saveToAlbum(
            picture, [this](bool ok) { events.push_back(ok ? "done true" : "done false"); },
            "Yumbelle");
    }

    TempFolder m_temp{"yumbelle-album"};
    std::string root = m_temp.path();
    AlbumBackend backend;
    std::vector<std::string> events;
    engine::RefPtr<engine::Image> image;
};

TEST_F(PlatformSaveToAlbumTest, SavesAJpegNamedAfterTheMillisecondThenRefreshes) {
    save(image.get());
    const std::string path = root + "/Yumbelle/1700000000250.jpg";
    EXPECT_EQ(events, (std::vector<std::string>{"done true", "refresh " + path}));
    engine::RefPtr<engine::Image> back(engine::Image::createWithFile(path));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->getWidth(), 8);
    EXPECT_EQ(back->getHeight(), 4);
    // Byte 3 is the alpha of the first pixel, which was 128 in the source.
    EXPECT_EQ(back->getData()[3], 255) << "album pictures have no alpha";
    EXPECT_EQ(filesIn(root + "/Yumbelle"), (std::vector<std::string>{"1700000000250.jpg"}));
}

// With the clock fixed each save wants 250, finds it taken and counts up to 251 and then 252. The
// refresh has to name the file really written.
TEST_F(PlatformSaveToAlbumTest, SavesInTheSameMillisecondTakeTheNextFreeName) {
    save(image.get());
    save(image.get());
    save(image.get());
    for (const char* name : {"1700000000250.jpg", "1700000000251.jpg", "1700000000252.jpg"}) {
        EXPECT_TRUE(FileUtility::is_file((root + "/Yumbelle/" + name).c_str())) << name;
    }
    EXPECT_EQ(events.back(), "refresh " + root + "/Yumbelle/1700000000252.jpg");
}

TEST_F(PlatformSaveToAlbumTest, WithoutStorageRootNothingIsWrittenAtTheFileSystemRoot) {
    backend.root = "";
    // The machine may already have such a folder, so the test asks only that nothing changed.
    const bool existedBefore = FileUtility::exists("/Yumbelle");
    save(image.get());
    EXPECT_EQ(events,
              (std::vector<std::string>{"done false", "refresh /Yumbelle/1700000000250.jpg"}));
    EXPECT_EQ(FileUtility::exists("/Yumbelle"), existedBefore);
}

TEST_F(PlatformSaveToAlbumTest, AFailedSaveReportsFalseLeavesNoFileAndStillRefreshes) {
    struct Case {
        const char* what;
        std::string root;
        bool fullDisk;
        bool withImage;
    };
    // In the second case the parent folder missing does not exist, so the album folder below it
    // cannot be made.
    const Case cases[] = {
        {"full disk", root, true, true},
        {"folder cannot be made", root + "/missing/deeper", false, true},
        {"no image", root, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        backend.root = c.root;
        FullDisk fullDisk;
        engine::FileIo::set(c.fullDisk ? &fullDisk : nullptr);
        save(c.withImage ? image.get() : nullptr);
        // The file layer is put back before the checks, since a failed ASSERT returns at once and
        // fullDisk lives only for this round.
        engine::FileIo::set(nullptr);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0], "done false");
        EXPECT_EQ(events[1], "refresh " + c.root + "/Yumbelle/1700000000250.jpg");
        EXPECT_TRUE(filesIn(root + "/Yumbelle").empty());
    }
}

TEST_F(PlatformSaveToAlbumTest, WithoutCallBackTheSaveStillHappens) {
    DeviceServices().saveToAlbum(image.get(), nullptr, "Yumbelle");
    EXPECT_TRUE(FileUtility::is_file((root + "/Yumbelle/1700000000250.jpg").c_str()));
}

}  // namespace
