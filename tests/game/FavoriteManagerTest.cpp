/*
 * These GoogleTest cases drive the favourites store against real files in the harness's storage
 * folder and check what ends up on disk, what the listing returns and what the callback reports.
 * The fixture draws a two-coloured picture, saves it through the store and lists it again, while
 * small helpers turn folders and paths into sets of names that can be compared. File names come
 * from a fixed clock, so the tests can state them exactly. To see how a save behaves when the disk
 * fails, a test swaps in a replacement for the global file layer, which has to be put back before
 * that replacement goes out of scope.
 */
#include "Classes/FavoriteManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Classes/platform/DeviceServices.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/FileIo.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "support/GLContext.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using testsupport::colorNear;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

// Reads four bytes per pixel with rows counted from the top and no row padding. For a 101-wide
// image, x 50 in row 5 starts at byte (5 * 101 + 50) * 4 = 2220. The caller must keep x and y
// inside the image, as nothing here checks them.
Color4B at(const Image* image, int x, int yFromTop) {
    const uint8_t* p =
        image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

// Keeps file names only, so a picture list and a thumbnail list can be compared although their
// folders differ. The set also merges duplicates: its size falls below the list's when two paths
// share a name.
std::set<std::string> namesOf(const std::vector<std::string>& paths) {
    std::set<std::string> names;
    for (const std::string& path : paths) {
        names.insert(fs::path(path).filename().string());
    }
    return names;
}

// Lists every entry, folders and links included, which is why expectations for the favourites
// folder also name "thumbnail". A folder that can't be opened sets the error code instead of
// throwing and gives an empty set.
std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The PNG header's colour type: 2 is RGB, 6 is RGB with alpha.
int pngColourType(const std::string& path) {
    // The colour type sits at offset 25: 8 signature bytes, 4 of chunk length, 4 of chunk type, 4
    // each of width and height, and 1 of bit depth come before it. A file too short for that, or
    // without the letters PNG after its first byte, gives -1.
    const std::string bytes = readFile(path);
    return bytes.size() > 25 && bytes.compare(1, 3, "PNG") == 0 ? bytes[25] : -1;
}

// Fails one kind of file call, for the picture or for the thumbnail, as a full or broken disk
// would.
class FaultyFileIo : public engine::FileIo {
public:
    enum class Call { Open, Write, Fsync, Close, Rename };

    FaultyFileIo(Call call, bool thumbnail) : m_call(call), m_thumbnail(thumbnail) {}

    int open(const char* path, int flags, mode_t mode) override {
        // Recorded before the failure check, since the path of this very open decides whether it
        // fails.
        m_current = path;
        return fails(Call::Open) ? failWith(EACCES) : FileIo::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        return fails(Call::Write) ? failWith(ENOSPC) : FileIo::write(fd, data, size);
    }
    int fsync(int fd) override { return fails(Call::Fsync) ? failWith(EIO) : FileIo::fsync(fd); }
    int close(int fd) override {
        // The descriptor is really closed even when a failure is to be reported, so the test
        // doesn't leak one for each simulated error.
        const int result = FileIo::close(fd);
        return fails(Call::Close) ? failWith(EIO) : result;
    }
    int rename(const char* from, const char* to) override {
        return fails(Call::Rename) ? failWith(EXDEV) : FileIo::rename(from, to);
    }

private:
    bool fails(Call call) const {
        // Write, fsync and close receive only a descriptor, so the path last opened tells which
        // file they belong to. Rename is judged the same way, not by its own arguments.
        return call == m_call &&
               (m_current.find("/thumbnail/") != std::string::npos) == m_thumbnail;
    }
    static int failWith(int error) {
        // Set along with the -1 result, as the system calls do, so that code reading errno finds a
        // matching reason.
        errno = error;
        return -1;
    }

    Call m_call;
    bool m_thumbnail;
    std::string m_current;
};

class FavoriteManagerTest : public testsupport::GLContextTest {
protected:
    void TearDown() override {
        // A replacement file layer lives on a test's stack, so the global pointer must not outlast
        // the test, however it ended.
        engine::FileIo::set(nullptr);
        GLContextTest::TearDown();
    }

    // Top half red, bottom half blue.
    engine::RenderTexture* picture(int width = 101, int height = 61) {
        engine::RenderTexture* target = engine::RenderTexture::create(width, height);
        engine::LayerColor* top = engine::LayerColor::create(kRed, width, height / 2.f);
        // The engine's y axis points up, so the red layer is raised by half the height to become
        // the top half. With a height of 61 the border lies at 30.5, and the colour checks
        // therefore sample rows well away from the middle.
        top->setPosition(0, height / 2.f);
        engine::LayerColor* bottom = engine::LayerColor::create(kBlue, width, height / 2.f);
        target->beginWithClear({0.f, 0.f, 0.f, 0.f});
        target->drawNode(top);
        target->drawNode(bottom);
        target->end();
        return target;
    }

    // The result of done, or -1 when it was not called exactly once.
    int save(engine::RenderTexture* target) {
        // The callback captures these locals by reference and they are read as soon as the call
        // returns, so a save has to report its result before saveToFavorite returns. One call
        // gives 1 for saved and 0 for refused.
        int calls = 0;
        bool result = false;
        FavoriteManager::getInstance()->saveToFavorite(
            target,
            [&](bool saved) {
                ++calls;
                result = saved;
            },
            "Yumbelle");
        return calls == 1 ? result : -1;
    }

    void listed(std::vector<std::string>& pictures, std::vector<std::string>& thumbnails) {
        pictures.clear();
        thumbnails.clear();
        FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "Yumbelle");
    }

    // Must stay declared before m_fav, whose initialiser asks it for the storage path; members are
    // initialised in order of declaration.
    GameHarness m_harness;
    // The storage root ends in "/"; the store adds its own.
    std::string m_fav = m_harness.storagePath() + "/Yumbelle/fav";
};

TEST_F(FavoriteManagerTest, SaveWritesAnOpaquePictureAndItsThumbnailUnderOneName) {
    engine::RenderTexture* target = picture();
    LogCapture log;
    ASSERT_EQ(save(target), 1);

    EXPECT_TRUE(fs::is_directory(m_fav + "/thumbnail"));
    const std::set<std::string> pictures = filesIn(m_fav);
    const std::set<std::string> thumbnails = filesIn(m_fav + "/thumbnail");
    // The fixed clock's millisecond count.
    EXPECT_EQ(pictures, (std::set<std::string>{"1700000000000.png", "thumbnail"}));
    EXPECT_EQ(thumbnails, (std::set<std::string>{"1700000000000.png"}));

    const std::string big = m_fav + "/1700000000000.png";
    const std::string small = m_fav + "/thumbnail/1700000000000.png";
    EXPECT_EQ(pngColourType(big), 2);
    EXPECT_EQ(pngColourType(small), 2);
    RefPtr<Image> bigImage = Image::createWithFile(big);
    RefPtr<Image> smallImage = Image::createWithFile(small);
    ASSERT_TRUE(bigImage && smallImage);
    EXPECT_EQ(bigImage->getWidth(), 101);
    EXPECT_EQ(bigImage->getHeight(), 61);
    // 101 x 0.65 = 65.65 and 61 x 0.65 = 39.65, cut to whole pixels.
    EXPECT_EQ(smallImage->getWidth(), 65);
    EXPECT_EQ(smallImage->getHeight(), 39);
    EXPECT_TRUE(colorNear(at(bigImage.get(), 50, 5), kRed));
    EXPECT_TRUE(colorNear(at(bigImage.get(), 50, 55), kBlue));
    EXPECT_TRUE(colorNear(at(smallImage.get(), 30, 3), kRed));
    EXPECT_TRUE(colorNear(at(smallImage.get(), 30, 35), kBlue));

    EXPECT_TRUE(log.contains("==========================>big normalImgPath:" + big));
    EXPECT_TRUE(log.contains("==========================>small thumbnailPath:" + small));
    // The picture must be reported as finished before its thumbnail.
    EXPECT_LT(log.indexOf("big success"), log.indexOf("small success"));

    // The caller's picture is left as it was shown.
    engine::Sprite* sprite = target->getSprite();
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Point(0.5f, 0.5f));
    EXPECT_EQ(sprite->getPosition(), engine::Point(0.f, 0.f));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.f);

    std::vector<std::string> listedPictures, listedThumbnails;
    listed(listedPictures, listedThumbnails);
    // Whole paths are compared here, so the listing must join folder and name exactly as m_fav
    // does, doubled slash included.
    EXPECT_EQ(listedPictures, std::vector<std::string>{big});
    EXPECT_EQ(listedThumbnails, std::vector<std::string>{small});
}

TEST_F(FavoriteManagerTest, SavesWithinOneMillisecondEachKeepTheirOwnName) {
    engine::RenderTexture* target = picture(20, 10);
    // The clock stands still, so all hundred saves start from the same millisecond. Each has to
    // move on to a free name, which takes the last one from 1700000000000 to 1700000000099.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(save(target), 1) << "save " << i;
    }
    std::vector<std::string> pictures, thumbnails;
    listed(pictures, thumbnails);
    EXPECT_EQ(pictures.size(), 100u);
    EXPECT_EQ(namesOf(pictures).size(), 100u);
    EXPECT_EQ(namesOf(pictures), namesOf(thumbnails));
    EXPECT_EQ(namesOf(pictures).count("1700000000099.png"), 1u);
}

TEST_F(FavoriteManagerTest, ListingLeavesOutEverythingButLowerCasePngAndJpgFiles) {
    fs::create_directories(m_fav + "/thumbnail");
    // Only the first two names qualify. The others try upper case, a suffix after the extension, a
    // different extension, and names too short or without a dot.
    for (const char* name : {"-123.png", "5.jpg", "A.PNG", "b.JPG", "c.png.part", "d.txt", "ab",
                             "jpg", "e.jpeg", "f.png~"}) {
        writeFile(m_fav + "/" + name, "x");
    }
    // These three have acceptable names but are not regular files: a folder, a link to nothing,
    // and a link to a picture that is itself listed.
    fs::create_directories(m_fav + "/folder.png");
    fs::create_symlink(m_fav + "/nowhere.png", m_fav + "/dangling.png");
    fs::create_symlink(m_fav + "/5.jpg", m_fav + "/link.jpg");

    std::vector<std::string> pictures, thumbnails;
    listed(pictures, thumbnails);
    EXPECT_EQ(namesOf(pictures), (std::set<std::string>{"-123.png", "5.jpg"}));
    // The thumbnail folder exists but is empty, so thumbnails must come from what is in it and not
    // be derived from the picture names.
    EXPECT_TRUE(thumbnails.empty());

    // Names of any kind, negative ones from earlier versions included, are deleted alike.
    FavoriteManager::getInstance()->deleteFile(m_fav + "/-123.png");
    FavoriteManager::getInstance()->deleteFile(m_fav + "/never-was.png");
    listed(pictures, thumbnails);
    EXPECT_EQ(namesOf(pictures), (std::set<std::string>{"5.jpg"}));
}

TEST_F(FavoriteManagerTest, MissingFoldersListNothing) {
    std::vector<std::string> pictures, thumbnails;
    listed(pictures, thumbnails);
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(thumbnails.empty());
    FavoriteManager::getInstance()->getFilesPathByDir(m_harness.storagePath() + "none", pictures);
    EXPECT_TRUE(pictures.empty());
}

TEST_F(FavoriteManagerTest, AFailedWriteLeavesNoNewFavouriteAndTheEarlierOnesIntact) {
    engine::RenderTexture* target = picture();
    ASSERT_EQ(save(target), 1);
    const std::string earlier = m_fav + "/1700000000000.png";
    const std::string earlierThumbnail = m_fav + "/thumbnail/1700000000000.png";
    const std::string earlierBytes = readFile(earlier);
    const std::string earlierThumbnailBytes = readFile(earlierThumbnail);

    using Call = FaultyFileIo::Call;
    for (Call call : {Call::Open, Call::Write, Call::Fsync, Call::Close, Call::Rename}) {
        // Five calls for two files make ten failing saves. Each must call back exactly once with
        // false, since -1 from save would not equal 0.
        for (bool thumbnail : {false, true}) {
            FaultyFileIo io(call, thumbnail);
            engine::FileIo::set(&io);
            EXPECT_EQ(save(target), 0) << "call " << int(call) << ", thumbnail " << thumbnail;
            engine::FileIo::set(nullptr);

            // Comparing the full contents also shows that no partly written or temporary file
            // stays behind, and that a failed thumbnail doesn't leave its picture without a
            // partner.
            EXPECT_EQ(filesIn(m_fav), (std::set<std::string>{"1700000000000.png", "thumbnail"}))
                << "call " << int(call) << ", thumbnail " << thumbnail;
            EXPECT_EQ(filesIn(m_fav + "/thumbnail"), (std::set<std::string>{"1700000000000.png"}));
        }
    }
    EXPECT_EQ(readFile(earlier), earlierBytes);
    EXPECT_EQ(readFile(earlierThumbnail), earlierThumbnailBytes);

    // The disk works again: the next save is whole.
    EXPECT_EQ(save(target), 1);
    std::vector<std::string> pictures, thumbnails;
    listed(pictures, thumbnails);
    // Two names, the earlier favourite and this one: the ten failed saves added none.
    EXPECT_EQ(namesOf(pictures).size(), 2u);
    EXPECT_EQ(namesOf(pictures), namesOf(thumbnails));
}

TEST_F(FavoriteManagerTest, ASaveRefusesLinkedFavouriteFoldersAsTheListingDoes) {
    const std::string elsewhere = m_harness.storagePath() + "/elsewhere";
    for (const std::string linked : {"fav", "fav/thumbnail"}) {
        SCOPED_TRACE(linked);
        // Removing the tree deletes the link from the previous round but not the folder it points
        // to, so elsewhere survives and can be checked again.
        fs::remove_all(m_harness.storagePath() + "/Yumbelle");
        // The link's target is a complete favourites layout, so a refusal can't be put down to a
        // missing folder.
        fs::create_directories(elsewhere + "/thumbnail");
        fs::create_directories(
            fs::path(m_harness.storagePath() + "/Yumbelle/" + linked).parent_path());
        fs::create_directory_symlink(linked == "fav" ? elsewhere : elsewhere + "/thumbnail",
                                     m_harness.storagePath() + "/Yumbelle/" + linked);
        LogCapture log;
        EXPECT_EQ(save(picture()), 0);
        EXPECT_TRUE(log.containsSubstring("is not a folder of its own"));
        EXPECT_EQ(filesIn(elsewhere), (std::set<std::string>{"thumbnail"}));
        EXPECT_TRUE(filesIn(elsewhere + "/thumbnail").empty());
        EXPECT_TRUE(fs::is_symlink(m_harness.storagePath() + "/Yumbelle/" + linked));
    }
}

TEST_F(FavoriteManagerTest, DeletingRemovesRegularFilesOnlyAndNeverEmptiesAFolder) {
    // A folder named like a thumbnail, with a file inside, shows that deletion neither removes it
    // nor descends into it.
    fs::create_directories(m_fav + "/thumbnail/5.png/inner");
    writeFile(m_fav + "/thumbnail/5.png/inner/keep.png", "kept");
    writeFile(m_fav + "/5.png", "picture");
    fs::create_symlink(m_fav + "/5.png", m_fav + "/thumbnail/6.png");
    FavoriteManager* store = FavoriteManager::getInstance();
    LogCapture log;
    EXPECT_FALSE(store->deleteFile(m_fav + "/thumbnail/5.png"));
    EXPECT_EQ(readFile(m_fav + "/thumbnail/5.png/inner/keep.png"), "kept");
    // The link points to a regular file, so the check has to look at the link itself. Neither the
    // link nor the picture behind it may go.
    EXPECT_FALSE(store->deleteFile(m_fav + "/thumbnail/6.png"));
    EXPECT_TRUE(fs::is_symlink(m_fav + "/thumbnail/6.png"));
    EXPECT_EQ(readFile(m_fav + "/5.png"), "picture");
    EXPECT_TRUE(log.containsSubstring("it is not a regular file"));
    EXPECT_TRUE(store->deleteFile(m_fav + "/5.png"));
    EXPECT_FALSE(fs::exists(m_fav + "/5.png"));
    // A file that doesn't exist counts as deleted.
    EXPECT_TRUE(store->deleteFile(m_fav + "/never-was.png"));
}

TEST_F(FavoriteManagerTest, FavouriteAndAlbumNamesHoldMillisecondsBeyondThirtyTwoBits) {
    struct Case {
        engine::TimeOfDay time;
        const char* name;
    };
    // Times are seconds and microseconds, and a name is seconds * 1000 + microseconds / 1000,
    // rounded down. In the second row, 4294967 * 1000 + 296999 / 1000 gives 4294967296, with the
    // last 999 microseconds dropped.
    const Case cases[] = {
        {{2147483, 648000}, "2147483648"},      // 2^31 ms
        {{4294967, 296999}, "4294967296"},      // 2^32 ms
        {{2147483648, 0}, "2147483648000"},     // 2^31 s: a 32-bit time_t's end
        {{4294967296, 1000}, "4294967296001"},  // 2^32 s
    };
    engine::RefPtr<engine::Image> image(picture(8, 6)->newImage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Clock::setFixed(c.time);
        // Starting each round from an empty folder lets the checks below expect exactly one name.
        fs::remove_all(m_harness.storagePath() + "/Yumbelle");
        ASSERT_EQ(save(picture(8, 6)), 1);
        EXPECT_EQ(filesIn(m_fav + "/thumbnail"),
                  std::set<std::string>{std::string(c.name) + ".png"});
        bool saved = false;
        DeviceServices().saveToAlbum(
            image.get(), [&saved](bool ok) { saved = ok; }, "Yumbelle");
        EXPECT_TRUE(saved);
        // The album picture goes beside the favourites folder and takes its name from the same
        // clock, so both names carry the same number and differ in extension.
        EXPECT_EQ(filesIn(m_harness.storagePath() + "/Yumbelle"),
                  (std::set<std::string>{std::string(c.name) + ".jpg", "fav"}));
    }
}

TEST_F(FavoriteManagerTest, NoStorageRootWritesNothing) {
    // Without a backend there is no storage root to build a path from. A save must still call back
    // once with false, for a real picture as well as for null.
    SystemFunctionManager::getInstance()->setBackend(nullptr);
    EXPECT_EQ(save(picture()), 0);
    EXPECT_EQ(save(nullptr), 0);
    EXPECT_TRUE(filesIn(m_harness.storagePath()).empty());
    std::vector<std::string> pictures, thumbnails;
    listed(pictures, thumbnails);
    EXPECT_TRUE(pictures.empty());
}

}  // namespace
