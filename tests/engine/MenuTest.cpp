/*
 * Checks how a menu turns touches into item activations, and how its items are laid out and show
 * their state. Most tests send touches through the Director's dispatcher to a menu in a running
 * scene; a few call the menu's touch handlers directly, as an owner would. A touch that begins on
 * an item selects it, moves can change the selection, and the end activates whatever is still
 * selected. The items made by the fixture record their tags in one shared list, which the tests
 * compare with the expected activations.
 */
#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemSprite.h"
#include "support/RunningScene.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// A running scene with a menu at (100, 100) holding two 100 x 50 items side by side:
// "left" covers x 100..200 and "right" x 220..320, both y 100..150.
class MenuTest : public ::testing::Test {
protected:
    // Item positions are centres relative to the menu. Left is at (100 + 50, 100 + 25) = (150,
    // 125), and half of 100 x 50 on each side gives x 100..200, y 100..150.
    void SetUp() override {
        m_scene = testsupport::runEmptyScene();
        m_menu = Menu::create();
        m_menu->setPosition(Point(100.f, 100.f));
        m_left = addItem(0, Point(50.f, 25.f));
        m_right = addItem(1, Point(170.f, 25.f));
        m_scene->addChild(m_menu);
    }
    // The Director is shared by the whole process, so it is reset to keep one test's scene from
    // reaching the next.
    void TearDown() override { Director::getInstance()->reset(); }

    // The callback reads the tag from the sender, so it also proves that the activated item itself
    // is passed. A test that calls setCallback replaces this recording.
    MenuItem* addItem(int tag, const Point& position) {
        MenuItem* item = MenuItem::create([this](Ref* sender) {
            m_activated.push_back(static_cast<MenuItem*>(sender)->getTag());
        });
        item->setTag(tag);
        item->setContentSize(Size(100.f, 50.f));
        item->setPosition(position);
        m_menu->addChild(item);
        return item;
    }

    // Every call uses touch id 0, so a Began, its moves and its Ended form one touch and must be
    // sent in that order.
    void touch(TouchPhase phase, const Point& at) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, at);
    }

    // These are plain pointers that own nothing; the scene tree keeps the nodes alive. A test that
    // removes a node must not use its pointer afterwards unless it retained it.
    Scene* m_scene = nullptr;
    Menu* m_menu = nullptr;
    MenuItem* m_left = nullptr;
    MenuItem* m_right = nullptr;
    std::vector<int> m_activated;
};

TEST_F(MenuTest, ATapActivatesTheItemUnderTheFinger) {
    touch(TouchPhase::Began, Point(150.f, 120.f));
    EXPECT_TRUE(m_left->isSelected());
    // Pressing only highlights the item; activation waits for the finger to lift.
    EXPECT_TRUE(m_activated.empty());
    touch(TouchPhase::Ended, Point(150.f, 120.f));
    EXPECT_FALSE(m_left->isSelected());
    EXPECT_EQ(m_activated, std::vector<int>{0});
}

TEST_F(MenuTest, OnlyTheItemUnderTheFingerWhenItLiftsIsActivated) {
    struct Case {
        const char* name;
        std::vector<Point> moves;
        std::vector<int> activated;
    };
    // Each touch starts on the left item at (150, 120). x = 210 falls in the gap between 200 and
    // 220, so nothing is activated, while x = 250 lies in 220..320 and gives tag 1. (101, 149) is
    // just inside the left item's corner.
    const std::vector<Case> cases = {
        {"moved off every item", {Point(210.f, 120.f)}, {}},
        {"moved onto the other item", {Point(250.f, 120.f)}, {1}},
        {"moved off and back", {Point(150.f, 300.f), Point(150.f, 120.f)}, {0}},
        {"moved within the item", {Point(101.f, 149.f)}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, so it is emptied before each one.
        m_activated.clear();
        touch(TouchPhase::Began, Point(150.f, 120.f));
        for (const Point& at : c.moves)
            touch(TouchPhase::Moved, at);
        // The finger lifts where it last moved to, so every case needs at least one move.
        touch(TouchPhase::Ended, c.moves.back());
        EXPECT_EQ(m_activated, c.activated);
        EXPECT_FALSE(m_left->isSelected());
        EXPECT_FALSE(m_right->isSelected());
    }
}

TEST_F(MenuTest, TouchesOffItemsOrOnDisabledItemsAreNotClaimed) {
    bool behindHeard = false;
    auto* behind = EventListenerTouchOneByOne::create();
    // The assignment's value is returned, so the listener notes the touch and claims it in one
    // step.
    behind->onTouchBegan = [&behindHeard](Touch*) { return behindHeard = true; };
    // At priority 1 this listener comes after the menu and hears a touch only if the menu lets it
    // pass.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);

    touch(TouchPhase::Began, Point(210.f, 120.f));
    touch(TouchPhase::Ended, Point(210.f, 120.f));
    EXPECT_TRUE(behindHeard);

    behindHeard = false;
    // The touch is over the item's area, yet a disabled item must let it through to what lies
    // behind.
    m_left->setEnabled(false);
    touch(TouchPhase::Began, Point(150.f, 120.f));
    touch(TouchPhase::Ended, Point(150.f, 120.f));
    EXPECT_TRUE(behindHeard);
    EXPECT_TRUE(m_activated.empty());

    // A claimed touch is swallowed.
    behindHeard = false;
    // The left item is still disabled here, which shows that it does not stop its neighbour from
    // working.
    touch(TouchPhase::Began, Point(250.f, 120.f));
    touch(TouchPhase::Ended, Point(250.f, 120.f));
    EXPECT_FALSE(behindHeard);
    EXPECT_EQ(m_activated, std::vector<int>{1});
}

TEST_F(MenuTest, ADisabledOrHiddenMenuIgnoresTouches) {
    m_menu->setEnabled(false);
    touch(TouchPhase::Began, Point(150.f, 120.f));
    touch(TouchPhase::Ended, Point(150.f, 120.f));
    // Enabled again so that the second half depends on visibility alone.
    m_menu->setEnabled(true);

    Node* holder = Node::create();
    m_scene->addChild(holder);
    // The parent may hold the last reference, so the menu is retained across the move and released
    // once the holder has it. Without this the removal could destroy it.
    m_menu->retain();
    m_menu->removeFromParentAndCleanup(false);
    holder->addChild(m_menu);
    m_menu->release();
    // Only the ancestor is hidden; the menu's own visible flag is untouched, so the menu has to
    // take its parents into account.
    holder->setVisible(false);
    touch(TouchPhase::Began, Point(150.f, 120.f));
    touch(TouchPhase::Ended, Point(150.f, 120.f));
    EXPECT_TRUE(m_activated.empty());
}

TEST_F(MenuTest, DisablingTheMenuDuringATouchCancelsIt) {
    touch(TouchPhase::Began, Point(150.f, 120.f));
    m_menu->setEnabled(false);
    // The highlight goes as soon as the menu is disabled, before the finger lifts. The later end
    // then finds nothing to activate.
    EXPECT_FALSE(m_left->isSelected());
    touch(TouchPhase::Ended, Point(150.f, 120.f));
    EXPECT_TRUE(m_activated.empty());
}

TEST_F(MenuTest, OnlyTheFirstTapCountsWhenTheHandlerDisablesTheMenu) {
    m_left->setCallback([this](Ref*) {
        if (!m_menu->isEnabled())
            return;
        // The handler turns the menu off in the middle of the first tap's activation, so the
        // second pass of the loop taps a disabled menu.
        m_menu->setEnabled(false);
        m_activated.push_back(0);
    });
    for (int i = 0; i < 2; ++i) {
        touch(TouchPhase::Began, Point(150.f, 120.f));
        touch(TouchPhase::Ended, Point(150.f, 120.f));
    }
    EXPECT_EQ(m_activated, std::vector<int>{0});
}

TEST_F(MenuTest, AnItemMayRemoveTheMenuWhenActivated) {
    m_left->setCallback([this](Ref* sender) {
        // The menu leaves the tree while its own touch handler is still running, and the sender is
        // read after that. Both menu and item must therefore stay alive until the activation is
        // finished.
        m_menu->removeFromParent();
        m_activated.push_back(static_cast<MenuItem*>(sender)->getTag());
    });
    touch(TouchPhase::Began, Point(150.f, 120.f));
    touch(TouchPhase::Ended, Point(150.f, 120.f));
    EXPECT_EQ(m_activated, std::vector<int>{0});
}

TEST_F(MenuTest, AnItemRemovedWhileTheFingerIsDownIsNotActivated) {
    touch(TouchPhase::Began, Point(150.f, 120.f));
    // The selected item is taken away between the start and the end. The menu must not keep using
    // it, and this test does not touch m_left or m_right afterwards.
    m_menu->removeAllChildren();
    touch(TouchPhase::Ended, Point(150.f, 120.f));
    EXPECT_TRUE(m_activated.empty());
}

TEST_F(MenuTest, AnOwnerCanDriveTheMenuAfterRemovingItsListener) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // After this the dispatcher no longer reaches the menu, but the listener object can still be
    // asked for its state.
    dispatcher->removeEventListenersForTarget(m_menu);
    EXPECT_FALSE(m_menu->getTouchListener()->isRegistered());
    touch(TouchPhase::Began, Point(150.f, 120.f));
    touch(TouchPhase::Ended, Point(150.f, 120.f));
    EXPECT_TRUE(m_activated.empty());

    // The owner passes the start and the end, but no moves: the item chosen at the start is
    // activated wherever the finger lifts.
    RefPtr<Touch> finger(Touch::create(3, Point(150.f, 120.f), Point()));
    EXPECT_TRUE(m_menu->onTouchBegan(finger.get()));
    // Accepting the touch and choosing the item happen in the same call, so an owner can ask for
    // the selection straight away.
    EXPECT_EQ(m_menu->getSelectedItem(), m_left);
    finger->moveTo(Point(160.f, 135.f), Point());
    m_menu->onTouchEnded(finger.get());
    EXPECT_EQ(m_activated, std::vector<int>{0});

    // A cancel unselects and activates nothing.
    m_activated.clear();
    // The finger is now at (160, 135), still inside the left item, so a second start is accepted.
    EXPECT_TRUE(m_menu->onTouchBegan(finger.get()));
    m_menu->onTouchCancelled(finger.get());
    EXPECT_FALSE(m_left->isSelected());
    // An end that follows a cancel has no selection left to act on.
    m_menu->onTouchEnded(finger.get());
    EXPECT_TRUE(m_activated.empty());

    // Off every item the menu does not accept the touch.
    RefPtr<Touch> outside(Touch::create(4, Point(210.f, 120.f), Point()));
    EXPECT_FALSE(m_menu->onTouchBegan(outside.get()));
}

// Two touches with different ids overlap, and the first is still down when the second begins. The
// second start must unselect the left item and select the right one.
TEST_F(MenuTest, ANewTouchOnAnItemTakesOverOneWhoseEndNeverCame) {
    RefPtr<Touch> lost(Touch::create(1, Point(150.f, 120.f), Point()));
    RefPtr<Touch> next(Touch::create(2, Point(250.f, 120.f), Point()));
    ASSERT_TRUE(m_menu->onTouchBegan(lost.get()));
    ASSERT_TRUE(m_menu->onTouchBegan(next.get()));
    EXPECT_FALSE(m_left->isSelected());
    // The late end of the first touch must neither activate anything nor drop the new selection,
    // so that the second end still yields tag 1.
    m_menu->onTouchEnded(lost.get());
    m_menu->onTouchEnded(next.get());
    EXPECT_EQ(m_activated, std::vector<int>{1});
}

TEST_F(MenuTest, ItemsAlignHorizontallyAroundTheOriginWithPadding) {
    m_right->setContentSize(Size(60.f, 50.f));
    // The layout must use the scaled width: 60 * 0.5 = 30.
    m_right->setScale(0.5f);
    m_menu->alignItemsHorizontallyWithPadding(30.f);
    // Widths 100 and 30 (scaled) with 30 between: 160 wide, centred on x = 0.
    EXPECT_EQ(m_left->getPosition(), Point(-30.f, 0.f));
    // The row starts at -160 / 2 = -80. The left item's centre is -80 + 50 = -30 and its right
    // edge 20; after 30 of padding the right item starts at 50, so its centre is 50 + 15 = 65.
    EXPECT_EQ(m_right->getPosition(), Point(65.f, 0.f));
}

TEST_F(MenuTest, ASpriteItemShowsThePictureOfItsState) {
    Node* normal = Node::create();
    normal->setContentSize(Size(80.f, 40.f));
    Node* selected = Node::create();
    Node* disabled = Node::create();
    // The item takes its size from the normal picture; the other two have none set here.
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    EXPECT_EQ(item->getContentSize(), Size(80.f, 40.f));
    EXPECT_EQ(item->getAnchorPoint(), Point(0.5f, 0.5f));
    // Reads the three original pictures, so it is used only before the normal one is replaced
    // below.
    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), selected->isVisible(), disabled->isVisible()};
    };
    // Exactly one picture is visible in each state.
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

    // Without the optional pictures the normal one stands in.
    Node* only = Node::create();
    MenuItemSprite* plain = MenuItemSprite::create(only);
    plain->selected();
    EXPECT_TRUE(only->isVisible());
    plain->setEnabled(false);
    EXPECT_TRUE(only->isVisible());

    // A new normal picture replaces the old one and resizes the item.
    Node* open = Node::create();
    open->setContentSize(Size(90.f, 45.f));
    item->setEnabled(true);
    item->setNormalImage(open);
    EXPECT_EQ(item->getNormalImage(), open);
    EXPECT_EQ(item->getContentSize(), Size(90.f, 45.f));
    // Still three children: the old normal picture is removed rather than hidden, leaving the new
    // one with the selected and disabled pictures.
    EXPECT_EQ(item->getChildrenCount(), 3u);
}

TEST_F(MenuTest, AnImageItemLoadsItsPicturesFromFiles) {
    TempFolder temp("menu-test");
    const std::string folder = temp.path();
    // The buffer holds four bytes per pixel, 30 * 20 * 4 = 2400 in all.
    RefPtr<Image> image(Image::createWithRGBAData(30, 20, std::vector<uint8_t>(30 * 20 * 4, 90)));
    ASSERT_TRUE(image->saveToFile(folder + "/btn.png", false));
    // Makes the bare name "btn.png" below resolve to the file just written.
    FileUtils::getInstance()->setContentRoot(folder);
    std::vector<std::string> logged;
    setLogSink(
        [&logged](const char*, LogPriority, const std::string& line) { logged.push_back(line); });

    MenuItemImage* item = MenuItemImage::create("btn.png", "btn.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30.f, 20.f));
    EXPECT_NE(item->getSelectedImage(), nullptr);
    // A picture that was not asked for stays null and logs nothing, unlike one that was named but
    // could not be loaded.
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_TRUE(logged.empty());
    // A picture that cannot be loaded is stood in for: the item is still there to be pressed.
    MenuItemImage* standIn = MenuItemImage::create("missing.png");
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->getContentSize(),
              Size(TextureCache::kStandInSide, TextureCache::kStandInSide));
    EXPECT_FALSE(logged.empty());

    // The sink, the texture cache and the content root are shared by the process. They are put
    // back so that later tests do not log into a dead vector or look for files in this temporary
    // folder.
    setLogSink({});
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->reset();
}

}  // namespace
