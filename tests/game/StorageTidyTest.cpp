/*
 * Runs StorageTidy::removeLeftovers over real folders and checks what it deletes, what it returns
 * and what it logs. A table lists paths with the fate each must meet; the fixture turns their "S/"
 * and "W/" prefixes into the harness's two folders, creates them and lists the disk before and
 * after. The first test compares all of this with the table and with the gallery's listing. The
 * others cover folders that are absent, unreadable or refuse removal, and the same tidying reached
 * through the application's launch.
 */
#include "Classes/StorageTidy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/FavoriteManager.h"
#include "engine/base/FileIo.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

// Folders and links carry names that would mark a file as a leftover, so a tidy that judged by
// name alone would fail the table.
enum class Kind { File, Folder, Link };

// One path to create and the fate it must meet. The reason in why is also written as the content
// of plain files and printed when the check on that entry fails.
struct Entry {
    const char* path;  // under the test's folder: "S/" the storage root, "W/" the writable folder
    Kind kind;
    // True means both gone from the disk and named in the returned list; false means neither.
    bool removed;
    const char* why;
};

// What killed saves and deletions leave, beside what the game must never touch.
const Entry kEntries[] = {
    {"S/Yumbelle/fav/100.png", Kind::File, false, "a whole favourite's picture"},
    {"S/Yumbelle/fav/thumbnail/100.png", Kind::File, false, "a whole favourite's thumbnail"},
    {"S/Yumbelle/fav/200.png", Kind::File, true, "a picture whose thumbnail was never written"},
    {"S/Yumbelle/fav/-7.png", Kind::File, true, "the same, named by an earlier version"},
    {"S/Yumbelle/fav/300.png.part", Kind::File, true, "a picture's temporary"},
    {"S/Yumbelle/fav/thumbnail/400.png.part", Kind::File, true, "a thumbnail's temporary"},
    {"S/Yumbelle/500.jpg", Kind::File, false, "an album picture"},
    {"S/Yumbelle/501.jpg.part", Kind::File, true, "an album picture's temporary"},
    {"S/Yumbelle.png.part", Kind::File, true, "the mail picture's temporary"},
    {"W/settings.json", Kind::File, false, "the settings"},
    {"W/settings.json.part", Kind::File, true, "the settings' temporary"},
    {"W/eat.png.part", Kind::File, true, "the eating picture's temporary"},
    // Files the game did not make, even where its own are.
    {"S/Yumbelle/fav/600.jpg", Kind::File, false, "a foreign picture the gallery lists"},
    {"S/Yumbelle/fav/a.png", Kind::File, false, "a foreign picture"},
    {"S/Yumbelle/fav/a.png.part", Kind::File, false, "a foreign temporary"},
    {"S/Yumbelle/fav/12x.png", Kind::File, false, "almost a favourite's name"},
    {"S/Yumbelle/fav/.png", Kind::File, false, "no digits"},
    {"S/Yumbelle/fav/601.PNG.part", Kind::File, false, "upper case"},
    {"S/Yumbelle/fav/602.png.part.part", Kind::File, false, "a temporary's temporary"},
    {"S/Yumbelle/photo.jpg.part", Kind::File, false, "a foreign album temporary"},
    {"S/Yumbelle/fav/603.png.bak", Kind::File, false, "a backup"},
    {"S/other.png.part", Kind::File, false, "another program's temporary at the root"},
    {"W/notes.part", Kind::File, false, "another temporary in the writable folder"},
    // Folders and links, whatever their names.
    {"S/Yumbelle/fav/700.png", Kind::Folder, false, "a folder named as a picture"},
    {"S/Yumbelle/fav/701.png.part", Kind::Folder, false, "a folder named as a temporary"},
    {"S/Yumbelle/fav/800.png", Kind::Link, false, "a link named as a picture"},
    {"S/Yumbelle/fav/801.png.part", Kind::Link, false, "a link named as a temporary"},
    {"S/Yumbelle/fav/thumbnail/802.png.part", Kind::Link, false, "a link as a thumbnail's"},
    {"S/Yumbelle/fav/900.png", Kind::File, false, "a picture with a folder as thumbnail"},
    {"S/Yumbelle/fav/thumbnail/900.png", Kind::Folder, false, "that folder"},
};

class StorageTidyTest : public ::testing::Test {
protected:
    // Swaps the two-character prefix for a harness folder: "S/other.png.part" becomes the storage
    // path followed by "other.png.part". No separator is added, so the harness paths have to end
    // in one. Any first letter but S means the writable folder, and a path shorter than two
    // characters makes substr throw.
    std::string at(const std::string& path) const {
        const std::string rest = path.substr(2);
        return (path[0] == 'S' ? m_harness.storagePath() : m_harness.writablePath()) + rest;
    }

    void put(const std::string& path, const std::string& content) {
        fs::create_directories(fs::path(at(path)).parent_path());
        writeFile(at(path), content);
    }

    // Creates the entry as its kind says. Folders that exist already are left as they are, so
    // entries may share a folder and come in any order.
    void make(const Entry& entry) {
        const std::string path = at(entry.path);
        fs::create_directories(fs::path(path).parent_path());
        switch (entry.kind) {
            case Kind::File:
                writeFile(path, entry.why);
                break;
            case Kind::Folder:
                fs::create_directories(path);
                // The file inside lets the comparison of the whole tree notice a folder that was
                // emptied or removed with its content.
                writeFile(path + "/inside.png", "kept");
                break;
            case Kind::Link:
                // To a file outside the game's folders, which must outlive the link too.
                writeFile(at("W/target.png"), "outside");
                // The target is written again for each link, with the same content, so several
                // links can share it. It is not in the table; the whole-tree comparison and the
                // final read of its content guard it.
                fs::create_symlink(at("W/target.png"), path);
                break;
        }
    }

    // Every path under both folders, links not followed.
    std::set<std::string> everything() const {
        // A set, so the order in which the file system hands out entries does not matter. A link
        // appears under its own path and not as its target.
        std::set<std::string> paths;
        for (const std::string& root : {m_harness.storagePath(), m_harness.writablePath()}) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                paths.insert(entry.path().lexically_normal().string());
            }
        }
        return paths;
    }

    // Works on the text of the path alone. It therefore also serves for files already removed, and
    // it keeps a link's own path where resolving it would give the target's.
    static std::string normal(const std::string& path) {
        return fs::path(path).lexically_normal().string();
    }

    // Counts the summary lines instead of asking whether there is one, so that a missing line and
    // a repeated one can both be told.
    size_t tidyLines() {
        const auto& lines = m_harness.log().lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("leftovers of saves cut short") != std::string::npos;
        });
    }

    GameHarness m_harness;
};

TEST_F(StorageTidyTest, RemovesOnlyTheGamesOwnLeftovers) {
    for (const Entry& entry : kEntries) {
        make(entry);
    }
    // The gallery is asked before the tidying, to have something to compare its later answer with,
    // and before the snapshot, so that the tree is recorded just ahead of the call under test.
    std::vector<std::string> galleryPictures, galleryThumbnails;
    FavoriteManager::getInstance()->obtainFavoritePaths(galleryPictures, galleryThumbnails,
                                                        "Yumbelle");
    const std::set<std::string> before = everything();

    const std::vector<std::string> removed = StorageTidy::removeLeftovers();

    std::set<std::string> expectedRemoved;
    for (const Entry& entry : kEntries) {
        if (entry.removed) {
            expectedRemoved.insert(normal(at(entry.path)));
        }
    }
    // Both sides are normalized and held in sets, so neither the order of the result nor a doubled
    // slash in a path can fail the comparison.
    std::set<std::string> removedNames;
    for (const std::string& path : removed) {
        removedNames.insert(normal(path));
    }
    EXPECT_EQ(removedNames, expectedRemoved);
    // A path returned twice would vanish in the set above; the plain count reveals it.
    EXPECT_EQ(removed.size(), expectedRemoved.size());
    const std::set<std::string> after = everything();
    for (const Entry& entry : kEntries) {
        EXPECT_EQ(after.count(normal(at(entry.path))), entry.removed ? 0u : 1u)
            << entry.path << ": " << entry.why;
    }
    // Nothing else went: not what the folders and links hold, not the links' target.
    std::set<std::string> kept = before;
    for (const std::string& path : expectedRemoved) {
        kept.erase(path);
    }
    EXPECT_EQ(after, kept);
    EXPECT_EQ(readFile(at("W/target.png")), "outside");

    // The gallery lists what it listed before but the pictures without thumbnail.
    std::vector<std::string> pictures, thumbnails;
    FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "Yumbelle");
    // Compared in full, order included: the pictures that went had no thumbnail, so this list may
    // not change at all.
    EXPECT_EQ(thumbnails, galleryThumbnails);
    for (const std::string& thumbnail : thumbnails) {
        // A favourite's two files share their name, so ".../thumbnail/100.png" leads to
        // "S/Yumbelle/fav/100.png", which must still be there.
        const std::string name = fs::path(thumbnail).filename().string();
        EXPECT_EQ(after.count(normal(at("S/Yumbelle/fav/" + name))), 1u) << name;
    }

    // One line says what went, and a second start finds nothing to say.
    ASSERT_EQ(tidyLines(), 1u);
    EXPECT_TRUE(m_harness.log().containsSubstring("Yumbelle/fav/200.png"));
    // With nothing left to remove the list is empty and no second summary is written, so the count
    // stays at 1.
    EXPECT_TRUE(StorageTidy::removeLeftovers().empty());
    EXPECT_EQ(tidyLines(), 1u);
}

// Fails every removal, as a read-only disk would.
class NoUnlinkFileIo : public engine::FileIo {
public:
    int unlink(const char*) override {
        // A failing system call returns -1 and leaves the reason in errno, so both are set. The
        // other file operations are inherited and go on working.
        errno = EROFS;
        return -1;
    }
};

// Three states in turn on one harness: no folders, a file in a folder's place, and removals that
// fail. In each the call must return normally, and its list may hold nothing but what really went.
TEST_F(StorageTidyTest, MissingUnreadableOrReadOnlyFoldersAreLoggedNotFatal) {
    // Nothing made yet: a fresh install.
    EXPECT_TRUE(StorageTidy::removeLeftovers().empty());
    EXPECT_EQ(tidyLines(), 0u);
    EXPECT_TRUE(m_harness.log().containsSubstring("no folder"));

    // The favourites' folder is a file: it cannot be read as a folder.
    put("S/Yumbelle/fav", "not a folder");
    put("S/Yumbelle/1.jpg.part", "x");
    put("W/settings.json.part", "{");
    m_harness.log().clear();
    const std::vector<std::string> removed = StorageTidy::removeLeftovers();
    // The unreadable favourites' folder must not end the tidying: the album's temporary and the
    // settings' temporary lie elsewhere and still go, which makes two.
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_TRUE(m_harness.log().containsSubstring("cannot look for leftovers in"));
    EXPECT_EQ(readFile(at("S/Yumbelle/fav")), "not a folder");

    // Removals that fail are logged, and not reported as removed.
    put("W/settings.json.part", "{");
    NoUnlinkFileIo io;
    engine::FileIo::set(&io);
    m_harness.log().clear();
    EXPECT_TRUE(StorageTidy::removeLeftovers().empty());
    // Taken out again while io still exists, so that no later file operation reaches a destroyed
    // object. The check before it does not end the test on failure, so this line is reached.
    engine::FileIo::set(nullptr);
    EXPECT_TRUE(m_harness.log().containsSubstring("cannot remove the leftover"));
    EXPECT_EQ(tidyLines(), 0u);
    EXPECT_TRUE(fs::exists(at("W/settings.json.part")));
}

// Goes through the application's own launch instead of calling the tidy directly. 5.png has a
// thumbnail cut short and no finished one, so both files must be gone when launching returns.
// Their content is a mere "x", so the names have to be enough.
TEST_F(StorageTidyTest, TheGamesStartTidiesBeforeTheFirstScreen) {
    put("S/Yumbelle/fav/thumbnail/5.png.part", "x");
    put("S/Yumbelle/fav/5.png", "x");
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FALSE(fs::exists(at("S/Yumbelle/fav/5.png")));
    EXPECT_FALSE(fs::exists(at("S/Yumbelle/fav/thumbnail/5.png.part")));
    EXPECT_EQ(tidyLines(), 1u);
}

}  // namespace
