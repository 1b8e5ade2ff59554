// The favourites gallery on the game harness: the lists from the folders (paired by file name),
// the carousel and the selection, the four buttons with their dialogs, leaving it, broken
// thumbnails and the thumbnails decoded only near the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Depends/utils/KDGridView.h"
#include "Classes/Depends/utils/KFavoriteAdapter.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/FavLayer.h"
#include "Classes/FavScene.h"
#include "HomeFlowFixture.h"
#include "engine/app/Settings.h"
#include "engine/app/View.h"
#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/FailingCalls.h"

namespace {

namespace fs = std::filesystem;

class FavLayerTest : public HomeFlowFixture {
protected:
    // The default frame has the same size as the 960 x 640 layout area, so the fixed coordinates
    // in the tests need no side offset. FavLayerScreenTest passes other frames through here.
    explicit FavLayerTest(const engine::Size& frame = engine::Size(960.f, 640.f))
        : HomeFlowFixture(frame) {}

    // A thumbnail lies in a subfolder of the pictures under the same file name, and that name is
    // the one link between the two.
    fs::path favFolder() const { return fs::path(m_harness.storagePath()) / "Yumbelle" / "fav"; }
    fs::path thumbnailFolder() const { return favFolder() / "thumbnail"; }

    // One value fills all four channels, alpha included. The folders are made on demand, so a test
    // can write a lone picture or a lone thumbnail.
    static void writePicture(const fs::path& path, int width, int height, uint8_t shade) {
        fs::create_directories(path.parent_path());
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), shade);
        engine::RefPtr<engine::Image> image =
            engine::Image::createWithRGBAData(width, height, std::move(pixels));
        ASSERT_TRUE(image && image->saveToFile(path.string(), true)) << path;
    }
    // The temporary stream closes at the end of its statement, so the bytes are on the disk on
    // return. An empty string still creates a file, which the "empty" case of the broken
    // thumbnails needs.
    static void writeBytes(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A whole favourite: the picture and its thumbnail under one name.
    void addFavourite(const std::string& name) {
        // The two sizes differ on purpose: a copy 39 wide came from the thumbnail, one 60 wide
        // from the picture. The album test tells them apart by this.
        writePicture(favFolder() / name, 60, 40, 200);
        writePicture(thumbnailFolder() / name, 39, 26, 120);
    }

    // From home through the favourites button, the fade run out.
    FavLayer* openGallery() {
        startAtHome();
        m_home = running();
        tapNode(home()->getFavBtn());
        finishFade();
        FavLayer* fav = gallery();
        EXPECT_NE(fav, nullptr);
        return fav;
    }
    // Favourites "100.png", "101.png" and on, then the gallery.
    FavLayer* openGalleryOf(int count) {
        for (int i = 0; i < count; ++i)
            addFavourite(std::to_string(100 + i) + ".png");
        return openGallery();
    }
    FavLayer* gallery() const { return layerOf<FavLayer>(); }
    // The first time from home through its button, later pushed straight from the home screen
    // the previous one went back to.
    FavLayer* openedGallery() {
        if (!m_home)
            return openGallery();
        SceneManager::getInstance()->enterFavScene();
        finishFade();
        return gallery();
    }

    // Looks at the direct children of the UI layer and gives the first dialog, or null when none
    // is up. Tests use null as the sign that a button did nothing.
    Dialog* dialogOf(FavLayer* fav) const {
        for (engine::Node* child : fav->getUILayer()->getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child))
                return dialog;
        }
        return nullptr;
    }
    // Taps a button of the open dialog by its tag, then lets 0.3 seconds pass so that the caller
    // sees the result of the answer. Without an open dialog it records a failure and returns
    // before the tap.
    void answer(FavLayer* fav, int buttonTag) {
        Dialog* dialog = dialogOf(fav);
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->getMenu()->getChildByTag(buttonTag));
        m_harness.advance(0.3f);
    }

    engine::MenuItem* item(FavLayer* fav, int i) const {
        return fav->getGridView()->m_MenuItems.at(static_cast<size_t>(i));
    }
    // The indices of the thumbnails decoded now.
    std::vector<int> decoded(FavLayer* fav) const {
        std::vector<int> out;
        for (size_t i = 0; i < fav->getThumbnails().size(); ++i) {
            if (fav->getThumbnails()[i]->isLoaded())
                out.push_back(static_cast<int>(i));
        }
        return out;
    }
    // Whether item i is drawn after (in front of) every other item.
    bool drawnInFront(FavLayer* fav, int i) const {
        const auto& children = fav->getGridView()->m_Menu->getChildren();
        return !children.empty() && children.back() == item(fav, i);
    }
    std::vector<std::string> names(const std::vector<std::string>& paths) const {
        std::vector<std::string> out;
        for (const std::string& path : paths)
            out.push_back(fs::path(path).filename().string());
        return out;
    }
    // Drags the strip by dx along its middle line and lets the snap finish.
    void dragStrip(float dx) {
        const float y = 320.f;
        const float x0 = m_harness.director()->getWinSize().width / 2.f;
        m_harness.drag(engine::Point(x0, y), engine::Point(x0 + dx, y), 12);
        m_harness.advance(1.5f);
    }
    size_t filesIn(const fs::path& folder, const std::string& extension) const {
        if (!fs::is_directory(folder))
            return 0;
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.is_regular_file() && entry.path().extension() == extension;
        return count;
    }

    // Holds a reference, so the first home stays alive after the director lets go of it. A new
    // scene therefore can't get the same address, and comparing pointers is reliable.
    engine::RefPtr<engine::Scene> m_home;
};

// The files are written as 300, 100, 200, so the expected order can't come from the order of
// creation. The names have equal length, which makes text order and number order the same.
TEST_F(FavLayerTest, ListsTheThumbnailsByNameAndSelectsTheFirstInTheMiddle) {
    for (const char* name : {"1700000000300.png", "1700000000100.png", "1700000000200.png"})
        addFavourite(name);
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    const std::vector<std::string> expected = {"1700000000100.png", "1700000000200.png",
                                               "1700000000300.png"};
    EXPECT_EQ(names(fav->getThumbnailPaths()), expected);
    EXPECT_EQ(names(fav->getPicturePaths()), expected);
    // The name lists are equal for both folders; the full path shows that this list points at the
    // pictures and not at the thumbnails.
    EXPECT_EQ(fs::path(fav->getPicturePaths()[1]), favFolder() / expected[1]);
    EXPECT_EQ(fav->getSelectedIndex(), 0);
    EXPECT_FLOAT_EQ(item(fav, 0)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(item(fav, 1)->getScale(), 0.5f);
    EXPECT_TRUE(drawnInFront(fav, 0));
    EXPECT_FALSE(fav->getGridView()->m_ScrollView->isBounceable());
    // Item 0 stops in the middle of the screen.
    EXPECT_NEAR(item(fav, 0)->getWorldBoundingBox().getMidX(), 480.f, 0.01f);
    // The visit is stored on the disk for the home screen.
    engine::Settings::resetInstance();
    // Dropping the instance above forces a fresh load, so a value held just in memory would not
    // pass. The default is false, so a missing key fails too.
    EXPECT_TRUE(engine::Settings::getInstance()->getBoolForKey(FavLayer::kFavKey, false));
}

struct ScreenCase {
    engine::Size frame;
    // Half of the width beyond 960 points, which is how far the centred layout area is moved to
    // the right.
    float offsetX;  // of the 960 x 640 layout area
};

// The frame has to reach the base constructor, since the harness is set up there. GetParam() can
// be used at that point because gtest sets the parameter before it constructs the fixture.
class FavLayerScreenTest : public FavLayerTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    FavLayerScreenTest() : FavLayerTest(GetParam().frame) {}
};

TEST_P(FavLayerScreenTest, ButtonsAndStripSitWhereTheScreenPutsThem) {
    addFavourite("1.png");
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    const float offset = GetParam().offsetX;
    const engine::Size win = m_harness.director()->getWinSize();
    struct Button {
        ToolSprite* sprite;
        int tag;
        float midX;
    };
    // Delete, mail and camera move with the centred layout area, while back keeps 55 points from
    // the left edge and gets no offset. On the 1920 x 1080 frame delete is expected at 250 +
    // 88.888 = 338.888.
    for (const Button& b : {Button{fav->getDeleteBtn(), FavLayer::kDeleteTag, 250.f + offset},
                            Button{fav->getEmailBtn(), FavLayer::kEmailTag, 480.f + offset},
                            Button{fav->getCameraBtn(), FavLayer::kCameraTag, 710.f + offset},
                            Button{fav->getBackBtn(), FavLayer::kBackTag, 55.f}}) {
        ASSERT_NE(b.sprite, nullptr);
        EXPECT_EQ(b.sprite->getTag(), b.tag);
        EXPECT_TRUE(b.sprite->isScaleBtn());
        const engine::Rect box = b.sprite->getWorldBoundingBox();
        EXPECT_NEAR(box.getMidX(), b.midX, 0.01f) << b.tag;
        EXPECT_NEAR(box.getMidY(), 90.f, 0.01f) << b.tag;
    }
    // Unlike the three centred buttons, the strip spans the whole window width, so its middle and
    // that of item 0 follow the window and not the layout area.
    const engine::Rect strip = fav->getGridView()->getWorldBoundingBox();
    EXPECT_NEAR(strip.size.width, win.width, 0.01f);
    EXPECT_NEAR(strip.size.height, 350.f, 0.01f);
    EXPECT_NEAR(strip.getMidX(), win.width / 2.f, 0.01f);
    EXPECT_NEAR(item(fav, 0)->getWorldBoundingBox().getMidX(), win.width / 2.f, 0.01f);
}

// The wide frame is fitted by height: 1080 / 640 = 1.6875, 1920 / 1.6875 = 1137.78 points, and
// (1137.78 - 960) / 2 gives about 88.888. The 1024 x 768 frame is narrower than 3:2, so no width
// is left over and the offset is 0.
INSTANTIATE_TEST_SUITE_P(Screens, FavLayerScreenTest,
                         ::testing::Values(ScreenCase{{960.f, 640.f}, 0.f},
                                           ScreenCase{{1920.f, 1080.f}, 88.888f},
                                           ScreenCase{{1024.f, 768.f}, 0.f}));

// A screen with fewer pixels than the design area: the thumbnails the game writes (0.65 of the
// design area) are still read, shown and saved to the album.
class FavLayerSmallScreenTest : public FavLayerTest {
protected:
    FavLayerSmallScreenTest() : FavLayerTest(engine::Size(480.f, 320.f)) {}
};

TEST_F(FavLayerSmallScreenTest, TheGamesOwnThumbnailsAreShownAndSaved) {
    writePicture(favFolder() / "1.png", 960, 640, 200);
    writePicture(thumbnailFolder() / "1.png", 624, 416, 120);
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    ASSERT_EQ(fav->getThumbnails().size(), 1u);
    EXPECT_FALSE(fav->getThumbnails()[0]->isBroken());
    EXPECT_TRUE(fav->getThumbnails()[0]->isLoaded());

    tapNode(fav->getCameraBtn());
    ASSERT_NE(dialogOf(fav), nullptr);
    EXPECT_EQ(dialogOf(fav)->getContentLabel()->getString(), FavLayer::kAlbumDone);
    EXPECT_EQ(filesIn(fs::path(m_harness.storagePath()) / "Yumbelle", ".jpg"), 1u);
}

TEST_F(FavLayerTest, CarouselScalesByDistanceAndBringsTheNearestToTheFront) {
    // The formula on a 960-point strip: full size in the middle, the minimum from 240 points.
    EXPECT_FLOAT_EQ(FavLayer::carouselScale(0.f, 960.f), 1.f);
    EXPECT_FLOAT_EQ(FavLayer::carouselScale(240.f, 960.f), 0.5f);
    // The formula itself has no floor: the same line, 1 - 300 / 480, goes on to 0.375. The minimum
    // of 0.5 is applied to the items, as the last check of this test shows.
    EXPECT_LT(FavLayer::carouselScale(300.f, 960.f), 0.5f);

    for (const char* name : {"1.png", "2.png", "3.png"})
        addFavourite(name);
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    engine::ScrollView* view = fav->getGridView()->m_ScrollView;
    // The distance between the middles of two neighbours: the item width and a gap of 20 points.
    const float step = KFavoriteAdapter::kItemWidth + 20.f;
    struct Case {
        float itemOneFromMiddle;
        float scaleOne;
        bool oneInFront;
    };
    // Item 1 is `step` right of item 0; move the content so it lies d points from the middle.
    for (const Case& c : {Case{240.f, 0.5f, false}, Case{120.f, 0.75f, false},
                          Case{70.f, 1.f - 70.f / 480.f, true}, Case{0.f, 1.f, true}}) {
        // With an offset of -step item 1 is in the middle, and adding d leaves it d points to the
        // right. At d = 120 the scale is 1 - 120 / 480 = 0.75 and the item is not in front yet; at
        // 70 it is, so the change of order lies between these two. No touch is involved, so the
        // scaling has to follow the offset alone.
        view->setContentOffset(engine::Point(-(step - c.itemOneFromMiddle), 0.f));
        EXPECT_NEAR(item(fav, 1)->getScale(), c.scaleOne, 1e-4f) << c.itemOneFromMiddle;
        EXPECT_EQ(drawnInFront(fav, 1), c.oneInFront) << c.itemOneFromMiddle;
    }
    EXPECT_TRUE(m_harness.log().containsSubstring("1:===== dis = 0.000000--------scale = 1.0"));
    // Item 0 is now a whole step out: held at the minimum.
    EXPECT_FLOAT_EQ(item(fav, 0)->getScale(), 0.5f);
}

// Walks 0, 1, 2, then tries a short drag back that must leave 2 selected, and at last a long one
// that returns to 1. Both directions and both outcomes of the snap are covered.
TEST_F(FavLayerTest, AFinishedScrollSelectsTheItemLeftInTheMiddle) {
    for (const char* name : {"1.png", "2.png", "3.png"})
        addFavourite(name);
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    dragStrip(-300.f);  // past half a step: the snap completes it
    EXPECT_EQ(fav->getSelectedIndex(), 1);
    EXPECT_NEAR(item(fav, 1)->getScale(), 1.f, 1e-4f);
    dragStrip(-300.f);
    EXPECT_EQ(fav->getSelectedIndex(), 2);
    dragStrip(200.f);  // under half a step: it springs back
    EXPECT_EQ(fav->getSelectedIndex(), 2);
    dragStrip(400.f);
    EXPECT_EQ(fav->getSelectedIndex(), 1);
}

TEST_F(FavLayerTest, WithOneFavouriteScrollingChangesNeitherScaleNorSelection) {
    addFavourite("1.png");
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    // Opening the gallery may log as well; clearing here ties the final check to the scrolling
    // below.
    m_harness.log().clear();
    // Three ways in are tried: moving the offset, calling the scroll callback directly, and a real
    // drag. None may shrink the single item or change the selection.
    fav->getGridView()->m_ScrollView->setContentOffset(engine::Point(-200.f, 0.f));
    fav->onScrollEnd(-200.f, 0.f);
    dragStrip(-300.f);
    EXPECT_FLOAT_EQ(item(fav, 0)->getScale(), 1.f);
    EXPECT_EQ(fav->getSelectedIndex(), 0);
    EXPECT_FALSE(m_harness.log().containsSubstring("===== dis ="));
}

TEST_F(FavLayerTest, DeleteAsksThenRemovesExactlyTheSelectedPairByName) {
    // 100 whole; 200 a picture a crash left without thumbnail; 300 a thumbnail whose picture
    // was removed by hand; 400 whole.
    addFavourite("100.png");
    writePicture(favFolder() / "200.png", 60, 40, 10);
    writePicture(thumbnailFolder() / "300.png", 39, 26, 30);
    addFavourite("400.png");
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    EXPECT_EQ(names(fav->getThumbnailPaths()),
              (std::vector<std::string>{"100.png", "300.png", "400.png"}));

    dragStrip(-300.f);  // select 300, the one without picture
    ASSERT_EQ(fav->getSelectedIndex(), 1);
    tapNode(fav->getDeleteBtn());
    ASSERT_NE(dialogOf(fav), nullptr);
    EXPECT_EQ(dialogOf(fav)->getContentLabel()->getString(), FavLayer::kDeleteQuestion);
    EXPECT_EQ(dialogOf(fav)->getButtons(), kDialogTwoButtons);
    EXPECT_TRUE(fav->isDialogShowing());
    // No keeps everything.
    answer(fav, Dialog::kNegativeButtonTag);
    EXPECT_FALSE(fav->isDialogShowing());
    EXPECT_TRUE(fs::exists(thumbnailFolder() / "300.png"));

    // The favourites kept keep their thumbnails as they were (the same sprites, still decoded):
    // a delete makes nothing again, which is what keeps it cheap in a long gallery.
    const FavThumbnail* first = fav->getThumbnails()[0].get();
    const FavThumbnail* last = fav->getThumbnails()[2].get();
    const engine::Point lastPlace = item(fav, 1)->getPosition();
    ASSERT_TRUE(first->isLoaded());
    tapNode(fav->getDeleteBtn());
    answer(fav, Dialog::kPositiveButtonTag);
    EXPECT_TRUE(
        m_harness.audio().recordsOf(engine::RecordingAudioPlayer::Call::PlayEffect).back().path ==
        "sounds/delete.mp3");
    ASSERT_EQ(fav->getThumbnails().size(), 2u);
    EXPECT_EQ(fav->getThumbnails()[0].get(), first);
    EXPECT_EQ(fav->getThumbnails()[1].get(), last);
    EXPECT_TRUE(first->isLoaded());
    // The last moved up into the place of the one deleted, and answers to its new index.
    EXPECT_EQ(item(fav, 1)->getPosition(), lastPlace);
    EXPECT_EQ(item(fav, 1)->getUserObject(), "1");
    EXPECT_FALSE(fs::exists(thumbnailFolder() / "300.png"));
    for (const char* kept : {"100.png", "200.png", "400.png"})
        EXPECT_TRUE(fs::exists(favFolder() / kept)) << kept;
    EXPECT_TRUE(fs::exists(thumbnailFolder() / "100.png"));
    EXPECT_TRUE(fs::exists(thumbnailFolder() / "400.png"));
    EXPECT_EQ(names(fav->getThumbnailPaths()), (std::vector<std::string>{"100.png", "400.png"}));
    EXPECT_EQ(fav->getSelectedIndex(), 0);
    EXPECT_EQ(fav->getGridView()->m_MenuItems.size(), 2u);
    EXPECT_FLOAT_EQ(item(fav, 0)->getScale(), 1.f);
    EXPECT_TRUE(drawnInFront(fav, 0));

    // The first is selected again: its two files go, the orphan picture stays.
    tapNode(fav->getDeleteBtn());
    answer(fav, Dialog::kPositiveButtonTag);
    EXPECT_FALSE(fs::exists(favFolder() / "100.png"));
    EXPECT_FALSE(fs::exists(thumbnailFolder() / "100.png"));
    EXPECT_TRUE(fs::exists(favFolder() / "200.png"));
    EXPECT_EQ(names(fav->getThumbnailPaths()), (std::vector<std::string>{"400.png"}));
}

TEST_F(FavLayerTest, DeletingTheLastLeavesAnEmptyStripWhereTheButtonsDoNothing) {
    addFavourite("1.png");
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    tapNode(fav->getDeleteBtn());
    answer(fav, Dialog::kPositiveButtonTag);
    // -1 means that nothing is selected. The buttons have to check for it before they use the
    // index on the now empty lists.
    EXPECT_EQ(fav->getSelectedIndex(), -1);
    EXPECT_TRUE(fav->getThumbnailPaths().empty());
    EXPECT_TRUE(fav->getGridView()->m_Menu->getChildren().empty());
    EXPECT_EQ(filesIn(favFolder(), ".png") + filesIn(thumbnailFolder(), ".png"), 0u);

    // With nothing selected there must be no question, no mail and no album message. The file
    // counts after the loop catch work done without a dialog.
    for (ToolSprite* button : {fav->getDeleteBtn(), fav->getEmailBtn(), fav->getCameraBtn()}) {
        tapNode(button);
        m_harness.step();
        EXPECT_EQ(dialogOf(fav), nullptr);
        EXPECT_FALSE(fav->isDialogShowing());
    }
    EXPECT_EQ(filesIn(fs::path(m_harness.writablePath()) / "outbox", ".eml"), 0u);
    EXPECT_EQ(filesIn(fs::path(m_harness.storagePath()) / "Yumbelle", ".jpg"), 0u);
    // Back still works.
    tapNode(fav->getBackBtn());
    m_harness.step(2);
    EXPECT_EQ(running(), m_home.get());
}

// Nothing is written first, so the test itself makes neither folder; opening has to cope and end
// with selection -1.
TEST_F(FavLayerTest, EmptyFoldersOpenAnEmptyGallery) {
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    EXPECT_EQ(fav->getSelectedIndex(), -1);
    EXPECT_TRUE(fav->getGridView()->m_MenuItems.empty());
}

TEST_F(FavLayerTest, AlbumAndMailUseTheSelectedThumbnail) {
    addFavourite("1.png");
    addFavourite("2.png");
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    // Moves to the second item, so that code using the first thumbnail regardless of the selection
    // would fail at the mail check.
    dragStrip(-300.f);
    ASSERT_EQ(fav->getSelectedIndex(), 1);

    tapNode(fav->getCameraBtn());
    ASSERT_NE(dialogOf(fav), nullptr);
    EXPECT_EQ(dialogOf(fav)->getContentLabel()->getString(), FavLayer::kAlbumDone);
    EXPECT_EQ(dialogOf(fav)->getButtons(), kDialogSingleButton);
    const fs::path album = fs::path(m_harness.storagePath()) / "Yumbelle";
    ASSERT_EQ(filesIn(album, ".jpg"), 1u);
    for (const auto& entry : fs::directory_iterator(album)) {
        if (entry.path().extension() == ".jpg") {
            engine::RefPtr<engine::Image> saved = engine::Image::createWithFile(entry.path());
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->getWidth(), 39);  // the thumbnail, not the picture
        }
    }
    EXPECT_TRUE(fav->getDeleteBtn()->isEventCancelled());
    // The dialog with a single button is closed with the negative tag too; there is no separate
    // tag for it here.
    answer(fav, Dialog::kNegativeButtonTag);
    EXPECT_FALSE(fav->isDialogShowing());
    EXPECT_FALSE(fav->getDeleteBtn()->isEventCancelled());

    tapNode(fav->getEmailBtn());
    const fs::path outbox = fs::path(m_harness.writablePath()) / "outbox";
    ASSERT_EQ(filesIn(outbox, ".eml"), 1u);
    for (const auto& entry : fs::directory_iterator(outbox)) {
        std::ifstream in(entry.path());
        const std::string mail((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // The subject is an encoded word; the attachment keeps its file name.
        EXPECT_NE(mail.find("2.png"), std::string::npos);
    }
    EXPECT_EQ(dialogOf(fav), nullptr);
}

TEST_F(FavLayerTest, ButtonsAndTheBackKeyAreIgnoredWhileADialogIsUp) {
    addFavourite("1.png");
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    tapNode(fav->getDeleteBtn());
    ASSERT_TRUE(fav->isDialogShowing());
    // The open dialog cancels events on the four buttons, back included, so that no second action
    // can start before the answer.
    for (ToolSprite* button :
         {fav->getDeleteBtn(), fav->getEmailBtn(), fav->getCameraBtn(), fav->getBackBtn()})
        EXPECT_TRUE(button->isEventCancelled());
    // Even called straight, the blocked buttons and the back key change nothing.
    m_harness.pressBack();
    m_harness.step(2);
    // The same layer must still be there: the back key neither leaves the gallery nor replaces it
    // while the question is open.
    EXPECT_EQ(gallery(), fav);
    tapNode(fav->getBackBtn());
    tapNode(fav->getEmailBtn());
    m_harness.step(2);
    EXPECT_EQ(gallery(), fav);
    EXPECT_EQ(filesIn(fs::path(m_harness.writablePath()) / "outbox", ".eml"), 0u);
    answer(fav, Dialog::kNegativeButtonTag);
    EXPECT_TRUE(fs::exists(thumbnailFolder() / "1.png"));

    // Answered, the back key goes home at once: a new home scene.
    m_harness.pressBack();
    m_harness.step(2);
    EXPECT_NE(layerOf<HomeLayer>(), nullptr);
    // The back key and the back button differ: the key builds a new home, the button returns to
    // the one in m_home. Both end with one scene on the stack and the gallery destroyed.
    EXPECT_NE(running(), m_home.get());
    EXPECT_EQ(m_harness.director()->getSceneCount(), 1u);
    EXPECT_TRUE(m_harness.log().contains("~FavLayer"));
}

TEST_F(FavLayerTest, TheBackButtonReturnsToTheHomeThatOpenedTheGallery) {
    addFavourite("1.png");
    FavLayer* fav = openGallery();
    ASSERT_NE(fav, nullptr);
    tapNode(fav->getBackBtn());
    EXPECT_EQ(
        m_harness.audio().recordsOf(engine::RecordingAudioPlayer::Call::PlayEffect).back().path,
        "sounds/pre.mp3");
    m_harness.step(2);
    EXPECT_EQ(running(), m_home.get());
    EXPECT_EQ(m_harness.director()->getSceneCount(), 1u);
    EXPECT_TRUE(m_harness.log().contains("~FavLayer"));
}

// A child pressing the back key and the back button in one frame goes home once and stays in the
// game: neither order pops the new home, the last scene, and so ends the program.
TEST_F(FavLayerTest, TheBackKeyAndTheBackButtonInOneFrameLeaveOneNewHome) {
    // Both rounds run in one game. The second enters the gallery from the home that the first left
    // behind, so a first round ending anywhere else would upset the next.
    for (const bool keyFirst : {true, false}) {
        SCOPED_TRACE(keyFirst ? "key first" : "button first");
        addFavourite("1.png");
        FavLayer* fav = openedGallery();
        ASSERT_NE(fav, nullptr);
        const engine::Rect box = fav->getBackBtn()->getWorldBoundingBox();
        const engine::Point button(box.getMidX(), box.getMidY());
        // The press gets a frame of its own, leaving just the release to share a frame with the
        // back key.
        m_harness.touchDown(button);
        m_harness.step();
        if (keyFirst) {
            m_harness.pressBack();
            m_harness.touchUp(button);
        } else {
            m_harness.touchUp(button);
            m_harness.pressBack();
        }
        m_harness.step(2);
        // Two pops for one visit would take away the last scene and ask the director to end; one
        // remaining scene with a home layer shows that a single exit took effect.
        EXPECT_FALSE(m_harness.director()->isEndRequested());
        EXPECT_EQ(m_harness.director()->getSceneCount(), 1u);
        EXPECT_NE(layerOf<HomeLayer>(), nullptr);
    }
}

TEST_F(FavLayerTest, ABrokenThumbnailIsAnEmptyFrameThatCanBeChosenAndDeleted) {
    const std::string pngSignature = "\x89PNG\r\n\x1a\n";
    // The signature and an IHDR chunk claiming 100000 x 100000, nothing after it.
    const std::string huge = pngSignature + std::string(
                                                "\0\0\0\x0d"
                                                "IHDR"
                                                "\0\x01\x86\xa0"
                                                "\0\x01\x86\xa0"
                                                "\x08\x02\0\0\0",
                                                21);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string truncated;
    {
        writePicture(thumbnailFolder() / "tmp.png", 39, 26, 50);
        std::ifstream in(thumbnailFolder() / "tmp.png", std::ios::binary);
        truncated.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        truncated.resize(truncated.size() / 2);
        fs::remove(thumbnailFolder() / "tmp.png");
    }
    // A whole picture, but one pixel row more than the screen shows: no thumbnail is that big.
    std::string largerThanTheScreen;
    {
        const engine::Size frame = m_harness.director()->getOpenGLView()->getFrameSize();
        writePicture(thumbnailFolder() / "tmp.png", static_cast<int>(frame.width),
                     static_cast<int>(frame.height) + 1, 50);
        std::ifstream in(thumbnailFolder() / "tmp.png", std::ios::binary);
        largerThanTheScreen.assign(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
        fs::remove(thumbnailFolder() / "tmp.png");
    }
    const std::vector<Case> cases = {{"truncated", truncated},
                                     {"huge", huge},
                                     {"larger than the screen", largerThanTheScreen},
                                     {"text", "not a picture at all"},
                                     {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(favFolder());
        writeBytes(thumbnailFolder() / "5.png", c.bytes);
        writePicture(favFolder() / "5.png", 60, 40, 10);
        m_harness.log().clear();
        FavLayer* fav = openedGallery();
        ASSERT_NE(fav, nullptr);
        ASSERT_EQ(fav->getThumbnails().size(), 1u);
        EXPECT_TRUE(fav->getThumbnails()[0]->isBroken());
        EXPECT_FALSE(fav->getThumbnails()[0]->isLoaded());
        EXPECT_TRUE(m_harness.log().containsSubstring("FavThumbnail: "));
        EXPECT_NE(item(fav, 0), nullptr);  // the empty frame
        EXPECT_EQ(fav->getSelectedIndex(), 0);

        tapNode(fav->getCameraBtn());
        ASSERT_NE(dialogOf(fav), nullptr);
        EXPECT_EQ(dialogOf(fav)->getContentLabel()->getString(), FavLayer::kAlbumFailed);
        answer(fav, Dialog::kNegativeButtonTag);

        tapNode(fav->getDeleteBtn());
        answer(fav, Dialog::kPositiveButtonTag);
        EXPECT_FALSE(fs::exists(thumbnailFolder() / "5.png"));
        EXPECT_FALSE(fs::exists(favFolder() / "5.png"));
        EXPECT_EQ(fav->getSelectedIndex(), -1);
        m_harness.pressBack();
        m_harness.step(2);
    }
}

TEST_F(FavLayerTest, FoldersThatCannotBeReadAndFailedDeletesOrMailsAreShown) {
    using Call = testsupport::FailingCalls::Call;
    addFavourite("1.png");
    addFavourite("2.png");
    const auto shows = [this](FavLayer* fav, const char* message) {
        ASSERT_NE(dialogOf(fav), nullptr);
        EXPECT_EQ(dialogOf(fav)->getContentLabel()->getString(), message);
        EXPECT_TRUE(fav->getDeleteBtn()->isEventCancelled());
        answer(fav, Dialog::kNegativeButtonTag);
        EXPECT_FALSE(fav->isDialogShowing());
        EXPECT_FALSE(fav->getDeleteBtn()->isEventCancelled());
    };
    {
        // The thumbnails' folder gives its first entry, then fails: no part of it is listed.
        testsupport::FailingCalls io(Call::ListingHalfWay, "fav/thumbnail");
        engine::FileIo::set(&io);
        FavLayer* fav = openGallery();
        ASSERT_NE(fav, nullptr);
        EXPECT_GT(io.failures(), 0);
        EXPECT_TRUE(fav->getThumbnailPaths().empty());
        EXPECT_TRUE(m_harness.log().containsSubstring("cannot list favourites in"));
        shows(fav, FavLayer::kListFailed);
    }
    m_harness.pressBack();
    m_harness.step(2);

    FavLayer* fav = openedGallery();
    ASSERT_NE(fav, nullptr);
    ASSERT_EQ(names(fav->getThumbnailPaths()), (std::vector<std::string>{"1.png", "2.png"}));
    EXPECT_EQ(dialogOf(fav), nullptr);
    {
        testsupport::FailingCalls io(Call::Delete, "thumbnail/1.png", EROFS);
        engine::FileIo::set(&io);
        tapNode(fav->getDeleteBtn());
        answer(fav, Dialog::kPositiveButtonTag);
        EXPECT_GT(io.failures(), 0);
    }
    EXPECT_TRUE(fs::exists(thumbnailFolder() / "1.png"));
    EXPECT_TRUE(fs::exists(favFolder() / "1.png"));
    EXPECT_EQ(names(fav->getThumbnailPaths()), (std::vector<std::string>{"1.png", "2.png"}));
    shows(fav, FavLayer::kDeleteFailed);

    // The outbox replaced by a file: the mail can be neither handed over nor kept.
    const fs::path outbox = fs::path(m_harness.writablePath()) / "outbox";
    fs::remove_all(outbox);
    writeBytes(outbox, "not a folder");
    tapNode(fav->getEmailBtn());
    shows(fav, FavLayer::kMailFailed);
    EXPECT_EQ(readFile(outbox.string()), "not a folder");
}

TEST_F(FavLayerTest, ReadsPictureSizesFromHeaders) {
    writePicture(thumbnailFolder() / "a.png", 39, 26, 1);
    // The size differs from that of a.png in both directions, so values left in w and h by the
    // first call can't pass for a result.
    writePicture(thumbnailFolder() / "b.jpg", 41, 23, 1);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(FavThumbnail::readPictureSize((thumbnailFolder() / "a.png").string(), w, h));
    EXPECT_EQ(w, 39);
    EXPECT_EQ(h, 26);
    ASSERT_TRUE(FavThumbnail::readPictureSize((thumbnailFolder() / "b.jpg").string(), w, h));
    EXPECT_EQ(w, 41);
    EXPECT_EQ(h, 23);
    EXPECT_FALSE(FavThumbnail::readPictureSize((thumbnailFolder() / "none.png").string(), w, h));
    // A folder exists but is no file; it has to be turned down like the missing file above.
    EXPECT_FALSE(FavThumbnail::readPictureSize(thumbnailFolder().string(), w, h));
}

TEST_F(FavLayerTest, OnlyThumbnailsNearTheScreenAreDecoded) {
    constexpr int kCount = 12;
    FavLayer* fav = openGalleryOf(kCount);
    ASSERT_NE(fav, nullptr);
    const auto loaded = [&] { return decoded(fav); };
    // On screen (0 and 1 on a 960-point screen), and the next one decoded ahead.
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1, 2}));
    // Every thumbnail has its size before it is decoded, so its frame is laid out the same.
    const auto& far = fav->getThumbnails()[10];
    EXPECT_FALSE(far->isLoaded());
    EXPECT_EQ(far->getContentSize(), engine::Size(39.f, 26.f));
    EXPECT_NEAR(far->getScale(), std::min(439.f / 39.f, 292.f / 26.f), 1e-4f);

    // To the end, a step at a time: what is on screen is decoded, what is far is let go of.
    size_t most = 0;
    for (int i = 0; i < kCount - 1; ++i) {
        dragStrip(-300.f);
        most = std::max(most, loaded().size());
        const std::vector<int> now = loaded();
        const int selected = fav->getSelectedIndex();
        EXPECT_TRUE(std::find(now.begin(), now.end(), selected) != now.end()) << selected;
    }
    EXPECT_EQ(fav->getSelectedIndex(), kCount - 1);
    EXPECT_LE(most, 7u);
    const std::vector<int> atEnd = loaded();
    EXPECT_EQ(atEnd.front() >= kCount - 1 - 3, true) << atEnd.front();
    EXPECT_FALSE(fav->getThumbnails()[0]->isLoaded());
}

// A long strip keeps only the items near the screen on the stage (so a frame, a touch and a
// delete cost what they cost), and what shows is the same as with every item on it.
TEST_F(FavLayerTest, ALongStripHasOnlyTheItemsNearTheScreenOnTheStage) {
    constexpr int kCount = 40;
    FavLayer* fav = openGalleryOf(kCount);
    ASSERT_NE(fav, nullptr);
    KDGridView* grid = fav->getGridView();
    ASSERT_EQ(grid->m_MenuItems.size(), static_cast<size_t>(kCount));
    const auto onStage = [&] {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(grid->m_MenuItems.size()); ++i) {
            if (item(fav, i)->getParent() == grid->m_Menu)
                out.push_back(i);
        }
        return out;
    };
    const auto loaded = [&] { return decoded(fav); };
    // 960 points wide, 479 a step: item 0 in the middle, every item within three steps of an
    // edge on the stage; those drawn are two steps past it at most.
    EXPECT_EQ(onStage(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(grid->m_Menu->getChildrenCount(), 5u);
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1, 2}));

    // A jump of twenty steps in one frame: the pictures decoded at the start are let go of
    // although they never passed through the band where that happens on a slow scroll.
    grid->m_ScrollView->setContentOffset(engine::Point(-20.f * 479.f, 0.f));
    m_harness.step(3);
    EXPECT_EQ(onStage(), (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(loaded(), (std::vector<int>{18, 19, 20, 21, 22}));
    EXPECT_FLOAT_EQ(item(fav, 20)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(item(fav, 19)->getScale(), 0.5f);
    EXPECT_TRUE(drawnInFront(fav, 20));
    EXPECT_NEAR(item(fav, 20)->getWorldBoundingBox().getMidX(), 480.f, 0.01f);
    EXPECT_FALSE(item(fav, 16)->isVisible());
    EXPECT_TRUE(item(fav, 18)->isVisible());
    m_harness.advance(0.5f);

    // Deleting the first: the strip starts again with what was second, in the middle.
    const FavThumbnail* second = fav->getThumbnails()[1].get();
    tapNode(fav->getDeleteBtn());
    answer(fav, Dialog::kPositiveButtonTag);
    ASSERT_EQ(fav->getThumbnails().size(), static_cast<size_t>(kCount - 1));
    EXPECT_FALSE(fs::exists(thumbnailFolder() / "100.png"));
    EXPECT_EQ(fav->getThumbnails()[0].get(), second);
    EXPECT_EQ(onStage(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(item(fav, 0)->getScale(), 1.f);
    EXPECT_TRUE(drawnInFront(fav, 0));
    EXPECT_NEAR(item(fav, 0)->getWorldBoundingBox().getMidX(), 480.f, 0.01f);
    EXPECT_EQ(item(fav, 3)->getUserObject(), "3");
    EXPECT_EQ(fav->getSelectedIndex(), 0);
}

// A delete takes the strip back to its start. Asked about one far along, the gallery decodes
// what the start will show (on screen and a step ahead) while the question is up, so the frame
// that deletes has nothing to decode; a no lets those pictures go again.
TEST_F(FavLayerTest, WhileADeleteIsAskedWhatTheStartWillShowIsDecoded) {
    constexpr int kCount = 30;
    FavLayer* fav = openGalleryOf(kCount);
    ASSERT_NE(fav, nullptr);
    for (int i = 0; i < 10; ++i)
        dragStrip(-300.f);
    ASSERT_EQ(fav->getSelectedIndex(), 10);
    // Three steps back to two ahead (what is let go of lags a step behind).
    const std::vector<int> far = {7, 8, 9, 10, 11, 12};
    ASSERT_EQ(decoded(fav), far);
    std::vector<int> withStart = {0, 1, 2};
    withStart.insert(withStart.end(), far.begin(), far.end());

    tapNode(fav->getDeleteBtn());
    m_harness.advance(0.3f);
    EXPECT_EQ(decoded(fav), withStart);
    answer(fav, Dialog::kNegativeButtonTag);
    EXPECT_EQ(decoded(fav), far);

    // Yes: the start, first and second on screen and third ahead, was ready before the delete.
    const FavThumbnail* second = fav->getThumbnails()[1].get();
    tapNode(fav->getDeleteBtn());
    m_harness.advance(0.1f);
    EXPECT_EQ(decoded(fav), withStart);
    answer(fav, Dialog::kPositiveButtonTag);
    ASSERT_EQ(fav->getThumbnails().size(), static_cast<size_t>(kCount - 1));
    EXPECT_FALSE(fs::exists(thumbnailFolder() / "110.png"));
    EXPECT_EQ(fav->getThumbnails()[1].get(), second);
    EXPECT_EQ(decoded(fav), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(fav->getSelectedIndex(), 0);

    // Deleting the first asks for what comes after it.
    tapNode(fav->getDeleteBtn());
    m_harness.advance(0.1f);
    EXPECT_EQ(decoded(fav), (std::vector<int>{0, 1, 2, 3}));
    answer(fav, Dialog::kPositiveButtonTag);
    EXPECT_EQ(decoded(fav), (std::vector<int>{0, 1, 2}));
}

}  // namespace
