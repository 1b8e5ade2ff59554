// Every file operation of the favourites, the album, the start's tidy and the gallery's thumbnails
// made to fail one system call at a time: each must report the failure, say why in the log, and
// leave the player's files exactly as they were.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/FavThumbnail.h"
#include "Classes/FavoriteManager.h"
#include "Classes/StorageTidy.h"
#include "Classes/platform/DeviceServices.h"
#include "Classes/platform/FileUtility.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "support/FailingCalls.h"
#include "support/GLContext.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using testsupport::FailingCalls;
using Call = FailingCalls::Call;

namespace {

// Every file and folder under root with its bytes ("/" for a folder), read without the game's
// file layer.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // Keyed by path, so two snapshots are equal just when the same paths hold the same bytes: an
    // added, a lost and a changed file each show as a difference.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        entries[entry.path().string()] = entry.is_directory() ? "/" : readFile(entry.path());
    }
    return entries;
}

// Gives each test the same small tree in a harness of its own. The GL context is there because
// saving a favourite draws into a render texture and showing a thumbnail loads a picture.
class StorageFaultsTest : public testsupport::GLContextTest {
protected:
    void SetUp() override {
        GLContextTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to look for
        // itself before it goes on.
        if (IsSkipped()) {
            return;
        }
        // A whole favourite, a picture a killed save left without thumbnail, a temporary, and
        // an album picture.
        picture(m_fav + "/100.png", 60, 40);
        picture(m_fav + "/thumbnail/100.png", 39, 26);
        // With no thumbnail beside it this picture counts as a leftover. Together with the
        // temporary below it gives the tidy cases something to remove.
        picture(m_fav + "/200.png", 60, 40);
        writeFile(m_fav + "/300.png.part", "cut short");
        picture(m_root + "/Yumbelle/500.jpg", 10, 10);
    }

    // Writes a real picture file with every channel at 128, so that loading it can succeed once no
    // fault is set. A failed assertion in here returns from this helper alone, not from SetUp.
    static void picture(const std::string& path, int width, int height) {
        fs::create_directories(fs::path(path).parent_path());
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 128);
        engine::RefPtr<engine::Image> image =
            engine::Image::createWithRGBAData(width, height, std::move(pixels));
        ASSERT_TRUE(image && image->saveToFile(path, true)) << path;
    }

    // m_root is built from this member and m_fav from m_root, so the order of the three
    // declarations has to stay.
    GameHarness m_harness;
    std::string m_root = m_harness.storagePath();
    std::string m_fav = m_root + "/Yumbelle/fav";
};

// Each operation returns whether it reported success.
bool listFavourites() {
    std::vector<std::string> pictures, thumbnails;
    const bool listed =
        FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "Yumbelle");
    // A single path handed out counts as success. A listing that breaks off half way must
    // therefore return false and leave both lists empty to pass as a reported failure.
    return listed || !pictures.empty() || !thumbnails.empty();
}

bool tidy() {
    return !StorageTidy::removeLeftovers().empty();
}

bool deleteFavourite(const std::string& fav) {
    // The thumbnail goes first, and the picture only if that worked. The other way round, a
    // thumbnail that cannot be deleted would be found out after the picture was gone, and the
    // snapshots would differ.
    const bool thumbnail = FavoriteManager::getInstance()->deleteFile(fav + "/thumbnail/100.png");
    return thumbnail && FavoriteManager::getInstance()->deleteFile(fav + "/100.png");
}

bool emptyFavourites(const std::string& fav) {
    return FileUtility::removeDir(fav);
}

bool showThumbnail(const std::string& fav) {
    engine::RefPtr<FavThumbnail> thumbnail(FavThumbnail::create(fav + "/thumbnail/100.png"));
    return thumbnail && !thumbnail->isBroken() && thumbnail->load();
}

bool saveFavourite() {
    engine::RenderTexture* target = engine::RenderTexture::create(30, 20);
    target->beginWithClear({1.f, 0.f, 0.f, 1.f});
    target->end();
    bool result = false;
    // The callback writes to a local variable, so it has to run before this function returns. A
    // save that never calls back counts as failed.
    FavoriteManager::getInstance()->saveToFavorite(
        target, [&result](bool saved) { result = saved; }, "Yumbelle");
    return result;
}

bool saveToAlbum() {
    std::vector<uint8_t> pixels(10 * 10 * 4, 200);
    engine::RefPtr<engine::Image> image =
        engine::Image::createWithRGBAData(10, 10, std::move(pixels));
    bool result = false;
    DeviceServices().saveToAlbum(
        image.get(), [&result](bool saved) { result = saved; }, "Yumbelle");
    return result;
}

TEST_F(StorageFaultsTest, EachFailedCallIsReportedLoggedAndLeavesTheFilesAsTheyWere) {
    struct Case {
        const char* operation;
        std::function<bool(const std::string& fav)> run;
        Call call;
        const char* pathPart;
        const char* logged;
    };
    // Operations that find their folder by themselves are wrapped to fit the one signature the
    // table uses.
    const auto list = [](const std::string&) { return listFavourites(); };
    const auto tidyUp = [](const std::string&) { return tidy(); };
    const auto save = [](const std::string&) { return saveFavourite(); };
    const auto album = [](const std::string&) { return saveToAlbum(); };
    // In both delete rows the fault hits the thumbnail, yet the picture has to stay as well.
    const Case cases[] = {
        {"list", list, Call::Listing, "/fav", "cannot list favourites in"},
        {"list", list, Call::ListingHalfWay, "/fav", "cannot list favourites in"},
        {"list", list, Call::ListingHalfWay, "/fav/thumbnail", "cannot list favourites in"},
        {"list", list, Call::Status, "/fav/thumbnail", "cannot list favourites in"},
        {"tidy", tidyUp, Call::Listing, "/fav", "cannot look for leftovers in"},
        {"tidy", tidyUp, Call::ListingHalfWay, "/fav", "cannot look for leftovers in"},
        {"tidy", tidyUp, Call::Status, "/fav/", "cannot check"},
        {"tidy", tidyUp, Call::Delete, "/fav/", "cannot remove"},
        {"delete", deleteFavourite, Call::Status, "thumbnail/100.png", "cannot delete"},
        {"delete", deleteFavourite, Call::Delete, "thumbnail/100.png", "cannot delete"},
        {"empty", emptyFavourites, Call::Listing, "/fav", "cannot read folder"},
        {"empty", emptyFavourites, Call::ListingHalfWay, "/fav", "cannot read folder"},
        {"thumbnail", showThumbnail, Call::Open, "thumbnail/100.png", "cannot open"},
        {"thumbnail", showThumbnail, Call::Read, "thumbnail/100.png", "is not a picture"},
        {"save", save, Call::Status, "/fav", "is not a folder of its own"},
        {"save", save, Call::Status, "/fav/1700", "cannot tell whether"},
        {"save", save, Call::Open, "/fav/", "cannot create"},
        {"album", album, Call::Status, "/Yumbelle/1", "cannot tell whether"},
        {"album", album, Call::Open, ".jpg", "cannot create"},
    };
    const std::map<std::string, std::string> before = snapshot(m_root);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " with " + c.pathPart + " failing, call " +
                     std::to_string(static_cast<int>(c.call)));
        // A new capture for each row, so that a message logged for an earlier row cannot satisfy
        // this one.
        LogCapture log;
        bool reported = true;
        {
            FailingCalls io(c.call, c.pathPart);
            engine::FileIo::set(&io);
            reported = c.run(m_fav);
            // Proves that the fault was really met. Without this a path part that matches nothing
            // would go unnoticed whenever the operation failed for another reason.
            EXPECT_GT(io.failures(), 0);
        }
        EXPECT_FALSE(reported);
        EXPECT_TRUE(log.containsSubstring(c.logged));
        // The whole table rests on this check: since a row must leave the tree unchanged, one
        // snapshot taken before the loop serves them all and the rows do not depend on their
        // order.
        EXPECT_EQ(snapshot(m_root), before);
    }
    // With the calls working again every operation does its work.
    EXPECT_TRUE(listFavourites());
    // The thumbnail has to be shown before the last line deletes it, and the tidy below needs
    // 200.png and 300.png.part, which the failed runs had to leave in place.
    EXPECT_TRUE(showThumbnail(m_fav));
    EXPECT_TRUE(saveToAlbum());
    EXPECT_TRUE(saveFavourite());
    EXPECT_TRUE(tidy());
    EXPECT_TRUE(deleteFavourite(m_fav));
}

}  // namespace
