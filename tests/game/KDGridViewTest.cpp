/*
 * Runs a KDGridView inside a live director and scene and checks where its items land, which
 * touches become clicks or scrolls, where the content comes to rest and which items are on the
 * stage. The fixture builds the scene, makeGrid and makeStrip put a grid in it, gesture feeds
 * touches through the event dispatcher, and step moves time on by fixed frames. Clicks, log lines
 * and scroll reports collect in fixture vectors and ScrollRecord, which the tests compare with
 * values worked out from the layout. Rows, margins and spacing are set before setAdapter, because
 * that call lays the items out; a later change needs refresh.
 */
#include "Classes/Depends/utils/KDGridView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/Depends/utils/KDAdapter.h"
#include "Classes/Depends/utils/KDGridViewScrollCallback.h"
#include "Classes/Depends/utils/KSSimpleAdapter.h"
#include "Classes/ProcessState.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

using engine::Point;
using engine::Size;
using Direction = KDGridView::Direction;

// Time advances by this amount per frame, so durations can be checked as frame counts: 50 / 120 s
// is 25 frames, and step(60) is one second.
constexpr float kFrame = 1.f / 60.f;

// Cells of a fixed size; the items listed in `nullItems` come back as null.
class FakeAdapter : public KDAdapter {
public:
    // The adapter comes back autoreleased, so it has to reach a grid's setAdapter before the frame
    // ends if it is to live on.
    static FakeAdapter* create(int count, Size itemSize, std::vector<int> nullItems = {}) {
        auto* adapter = new FakeAdapter();
        adapter->m_count = count;
        adapter->m_itemSize = itemSize;
        adapter->m_nullItems = std::move(nullItems);
        adapter->autorelease();
        return adapter;
    }
    int getCount() override { return m_count; }
    bool isEmpty() override { return m_count <= 0; }
    float getItemWidth() override { return m_itemSize.width; }
    float getItemHeight() override { return m_itemSize.height; }
    // The grid's removeItem follows.
    void dropOne() { --m_count; }
    // Builds a new item on each call and ignores the two other arguments. The sprite is created
    // without an image, so it is given the cell size by hand before the menu item is built on it.
    engine::MenuItem* getView(int index, engine::MenuItem*, engine::Node*) override {
        if (std::count(m_nullItems.begin(), m_nullItems.end(), index) > 0)
            return nullptr;
        engine::Sprite* picture = engine::Sprite::create();
        picture->setContentSize(m_itemSize);
        return engine::MenuItemSprite::create(picture);
    }

private:
    int m_count = 0;
    Size m_itemSize;
    std::vector<int> m_nullItems;
};

// Keeps positions in the order they are reported, with moves and rests apart. Laying out a filled
// grid can also report a rest, so tests that count the rests of a gesture clear `ends` first.
struct ScrollRecord : KDGridViewScrollCallback {
    void onScrolling(float x, float y) override { scrolling.emplace_back(x, y); }
    void onScrollEnd(float x, float y) override { ends.emplace_back(x, y); }
    std::vector<Point> scrolling;
    std::vector<Point> ends;
};

// A running scene with a 360 x 120 grid centred at (480, 320), so its bottom-left corner is at
// (300, 260). The standard strip is horizontal: one row of ten 100 x 100 items, 20 apart, with a
// top margin of 10, which gives a snapping step of 120, a content width of 1180 and item i's
// centre at (350 + 120 i, 320) on screen while the content rests at 0.
class KDGridViewTest : public ::testing::Test {
protected:
    static constexpr float kStep = 120.f;

    void SetUp() override {
        // Installed before anything else so that lines written during the rest of the setup are
        // kept too. The lambda holds `this`, which is why TearDown has to take the sink away
        // before the fixture is gone.
        engine::setLogSink([this](const char*, engine::LogPriority, const std::string& line) {
            m_log.push_back(line);
        });
        resetGameProcessState();
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::View::create("test", Size(960.f, 640.f)));
        // The design size equals the window size, so the scale is 1 and a touch at (470, 320) is
        // the same point in the scene.
        director->getOpenGLView()->setDesignResolutionSize(960.f, 640.f,
                                                           engine::ResolutionPolicy::ShowAll);
        m_scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        m_scene->addChild(m_layer);
        director->runWithScene(m_scene);
        // One frame runs before the test body, so the scene has already been through the main loop
        // when the first grid is added.
        step();
    }

    // The process state is reset while the sink is still in place; after that the sink goes, as it
    // points into this fixture.
    void TearDown() override {
        resetGameProcessState();
        engine::setLogSink(nullptr);
    }

    // Returns a grid that the layer holds, with no adapter yet, so the caller can still set its
    // rows, columns, margins and spacing before the first layout.
    KDGridView* makeGrid(Direction direction, Size size = Size(360.f, 120.f)) {
        KDGridView* grid = KDGridView::create(size);
        EXPECT_NE(grid, nullptr);
        grid->setDirection(direction);
        grid->setPosition(Point(480.f, 320.f));
        grid->setTag(7);
        // The three vectors grow together, so the same position in each describes one click.
        grid->setItemClickCall([this](int tag, engine::MenuItem* item, int index) {
            m_clicks.push_back(index);
            m_clickTags.push_back(tag);
            m_clickItems.push_back(item);
        });
        m_layer->addChild(grid);
        return grid;
    }

    // With ten items the content is 10 x 100 + 9 x 20 = 1180 wide, so its offset runs from 0 down
    // to 360 - 1180 = -820. The top margin of 10 centres a 100-point item in the 120-point height.
    KDGridView* makeStrip(int items = 10) {
        KDGridView* grid = makeGrid(Direction::Horizontal);
        grid->m_Rows = 1;
        grid->m_ColumnSpacing = 20.f;
        grid->m_TopMargin = 10.f;
        grid->setAdapter(FakeAdapter::create(items, Size(100.f, 100.f)));
        return grid;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }

    // The touch id is 0 throughout, so there is one finger: a press has to be ended or cancelled
    // before the next one begins.
    void touch(engine::TouchPhase phase, Point at) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, at);
    }

    // Down at `from`, one move event per delta with a frame after each; up where it ends.
    Point gesture(Point from, const std::vector<Point>& deltas, bool cancel = false) {
        touch(engine::TouchPhase::Began, from);
        step();
        Point at = from;
        for (const Point& delta : deltas) {
            at += delta;
            touch(engine::TouchPhase::Moved, at);
            step();
        }
        // No frame follows the release, so callers can check what the release itself did, such as
        // locking the grid, before time moves on. With no deltas this is a tap at `from`.
        touch(cancel ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, at);
        return at;
    }

    // `count` moves of `delta` each.
    static std::vector<Point> moves(int count, Point delta) {
        return std::vector<Point>(static_cast<size_t>(count), delta);
    }

    // A listener under the grid that claims nothing and counts in m_iHeardBelow the touches that
    // reach it.
    void listenBelowTheGrid() {
        auto* below = engine::EventListenerTouchOneByOne::create();
        // The count goes up on the press and the touch is then refused, so a whole gesture adds at
        // most one, however many moves it has.
        below->onTouchBegan = [this](engine::Touch*) {
            ++m_iHeardBelow;
            return false;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            below, 1);
    }

    // Compares whole lines, not parts of them, so the number formatting in an expected line has to
    // match exactly.
    size_t logCount(const std::string& line) const {
        return static_cast<size_t>(std::count(m_log.begin(), m_log.end(), line));
    }

    std::vector<std::string> m_log;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_layer = nullptr;
    std::vector<int> m_clicks;
    std::vector<int> m_clickTags;
    std::vector<engine::MenuItem*> m_clickItems;
    int m_iHeardBelow = 0;
};

// A vertical grid fills a row before going down, a horizontal one fills a column before going
// right. With three per line, index 2 is row 0, column 2 in the first and row 2, column 0 in the
// second. No adapter is needed for this.
TEST_F(KDGridViewTest, RowsAndColumnsFillAlongTheDirection) {
    KDGridView* vertical = makeGrid(Direction::Vertical);
    vertical->m_Columns = 3;
    KDGridView* horizontal = makeGrid(Direction::Horizontal);
    horizontal->m_Rows = 3;

    struct Case {
        int index;
        int verticalRow, verticalColumn, horizontalRow, horizontalColumn;
    };
    const Case cases[] = {{0, 0, 0, 0, 0}, {2, 0, 2, 2, 0}, {3, 1, 0, 0, 1}, {6, 2, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(vertical->calculateRow(c.index), c.verticalRow);
        EXPECT_EQ(vertical->calculateColumn(c.index), c.verticalColumn);
        EXPECT_EQ(horizontal->calculateRow(c.index), c.horizontalRow);
        EXPECT_EQ(horizontal->calculateColumn(c.index), c.horizontalColumn);
    }
}

TEST_F(KDGridViewTest, AVerticalLayoutShowsTheFirstRowAtTheTop) {
    KDGridView* grid = makeGrid(Direction::Vertical, Size(300.f, 200.f));
    grid->m_Columns = 3;
    grid->m_TopMargin = 20.f;
    grid->m_BottomMargin = 30.f;
    grid->m_LeftMargin = 10.f;
    grid->m_ColumnSpacing = 5.f;
    grid->m_RowSpacing = 6.f;
    ScrollRecord record;
    // Set before the adapter, so that the rest position reported by the layout is recorded.
    grid->setScrollCallback(&record);
    grid->setAdapter(FakeAdapter::create(7, Size(80.f, 50.f)));

    // Three rows: 20 + 3 x 50 + 2 x 6 + 30.
    const float height = 212.f;
    EXPECT_EQ(grid->m_Container->getContentSize(), Size(300.f, height));
    // The step is one cell and one gap along the scrolling direction: 50 + 6.
    EXPECT_FLOAT_EQ(grid->getAdjustStep(), 56.f);
    EXPECT_TRUE(grid->isScrollable());
    // Y grows upwards, so the content's top meets the view's top at 200 - 212 = -12; an offset of
    // 0 would show the bottom of the content.
    EXPECT_EQ(grid->getScrollPosition(), Point(0.f, 200.f - height));
    ASSERT_EQ(record.ends.size(), 1u);
    EXPECT_EQ(record.ends[0], Point(0.f, 200.f - height));

    ASSERT_EQ(grid->m_MenuItems.size(), 7u);
    // Item 6: row 2, column 0.
    const Point item6 = grid->m_MenuItems[6]->getPosition();
    EXPECT_FLOAT_EQ(item6.x, 10.f + 40.f);
    // Measured down from the top margin: 192 - 112 - 25 = 55, the nodeY in the log line checked
    // below.
    EXPECT_FLOAT_EQ(item6.y, (height - 20.f) - 2.f * 56.f - 25.f);
    // Item 2: row 0, column 2.
    EXPECT_EQ(grid->m_MenuItems[2]->getPosition(), Point(10.f + 2.f * 85.f + 40.f, 167.f));
    EXPECT_EQ(grid->m_MenuItems[2]->getUserObject(), "2");
    EXPECT_EQ(logCount("startY = 192.000000"), 1u);
    EXPECT_EQ(logCount("nodeX = 50.000000, nodeY = 55.000000"), 1u);
}

// Seven items in three rows need three columns, the last holding one item. The content then comes
// to 360, exactly the view's width, and that does not count as scrollable.
TEST_F(KDGridViewTest, AHorizontalLayoutStartsAtTheFirstColumn) {
    KDGridView* grid = makeGrid(Direction::Horizontal);
    grid->m_Rows = 3;
    grid->m_LeftMargin = 20.f;
    grid->m_RightMargin = 20.f;
    grid->m_ColumnSpacing = 10.f;
    grid->setAdapter(FakeAdapter::create(7, Size(100.f, 40.f)));

    // Three columns: 20 + 3 x 100 + 2 x 10 + 20.
    EXPECT_EQ(grid->m_Container->getContentSize(), Size(360.f, 120.f));
    EXPECT_FALSE(grid->isScrollable());
    EXPECT_FLOAT_EQ(grid->getAdjustStep(), 110.f);
    EXPECT_EQ(grid->getScrollPosition(), Point(0.f, 0.f));
    EXPECT_EQ(logCount("col:3"), 1u);
    // Item 6: row 0, column 2.
    EXPECT_EQ(grid->m_MenuItems[6]->getPosition(), Point(20.f + 2.f * 110.f + 50.f, 100.f));
}

TEST_F(KDGridViewTest, AGridWithoutColumnsOrRowsLaysOutNothing) {
    struct Case {
        Direction direction;
        const char* line;
    };
    const Case cases[] = {
        {Direction::Vertical, "KDGridView: a vertical grid needs at least one column, not 0"},
        {Direction::Horizontal, "KDGridView: a horizontal grid needs at least one row, not 0"},
    };
    for (const Case& c : cases) {
        KDGridView* grid = makeGrid(c.direction);
        grid->m_Rows = 2;
        grid->m_Columns = 2;
        // Four items are laid out first, so the refresh below has something to remove.
        grid->setAdapter(FakeAdapter::create(4, Size(50.f, 50.f)));
        ASSERT_EQ(grid->m_Menu->getChildrenCount(), 4u);
        grid->m_Rows = 0;
        grid->m_Columns = 0;
        grid->refresh();
        EXPECT_EQ(logCount(c.line), 1u);
        EXPECT_EQ(grid->m_Menu->getChildrenCount(), 0u);
        EXPECT_TRUE(grid->m_MenuItems.empty());
        // With zero rows and columns the index has nothing to be divided by, so both calculations
        // answer 0.
        EXPECT_EQ(grid->calculateRow(3), 0);
        EXPECT_EQ(grid->calculateColumn(3), 0);
    }
}

// An adapter with no items takes the old ones away but stops short of sizing the content and of
// reporting a rest position. The 1180 width is therefore still that of the earlier ten items.
TEST_F(KDGridViewTest, AnEmptyAdapterRemovesTheItemsAndKeepsTheContentSize) {
    KDGridView* grid = makeStrip(10);
    ScrollRecord record;
    grid->setScrollCallback(&record);
    grid->setAdapter(FakeAdapter::create(0, Size(100.f, 100.f)));
    EXPECT_EQ(grid->m_Menu->getChildrenCount(), 0u);
    EXPECT_TRUE(grid->m_MenuItems.empty());
    EXPECT_EQ(grid->m_Container->getContentSize(), Size(1180.f, 120.f));
    EXPECT_TRUE(record.ends.empty());
}

// The null stays in m_MenuItems so that positions there match adapter indices; code that walks the
// list has to expect it. Item 2 is centred at 2 x 100 + 50 = 250, as if item 1 were there.
TEST_F(KDGridViewTest, ANullItemKeepsItsPlaceAndIsNotPlaced) {
    KDGridView* grid = makeGrid(Direction::Horizontal);
    grid->m_Rows = 1;
    grid->setAdapter(FakeAdapter::create(3, Size(100.f, 100.f), {1}));
    ASSERT_EQ(grid->m_MenuItems.size(), 3u);
    EXPECT_EQ(grid->m_MenuItems[1], nullptr);
    EXPECT_EQ(grid->m_Menu->getChildrenCount(), 2u);
    EXPECT_EQ(grid->m_MenuItems[2]->getPosition().x, 250.f);
}

TEST_F(KDGridViewTest, SetAdapterIgnoresNullAndHoldsTheAdapter) {
    KDGridView* grid = makeStrip(3);
    KDAdapter* adapter = grid->getAdapter();
    ASSERT_NE(adapter, nullptr);
    // A null adapter changes nothing: the old adapter and its items stay.
    grid->setAdapter(nullptr);
    EXPECT_EQ(grid->getAdapter(), adapter);
    EXPECT_EQ(grid->m_Menu->getChildrenCount(), 3u);
    // Held by the grid beyond the frame that made it.
    step(2);
    EXPECT_EQ(grid->getAdapter()->getCount(), 3);
}

// Gestures that start on item 1 of the strip, at (470, 320).
struct TapCase {
    const char* name;
    std::vector<Point> deltas;
    bool clicked;
    // True for drags made of small moves that are given up as clicks once they add up. A single
    // move of 3 scrolls at once and logs no cancel.
    bool cancelLogged;
    // Zero in all the cases: the longest drag along the strip is 30 points, less than half a step
    // of 120, so the content goes back.
    float endOffset;
};

// Two limits decide. A move whose whole points reach 3 makes the touch a scroll, even across the
// direction or when it comes back; 2.9 counts as 2 and does not. Smaller moves along the strip add
// up, and 16 is already too far: seven moves of 2 make 14 and click, eight make 16 and do not.
TEST_F(KDGridViewTest, TapsAreToldFromScrolls) {
    const TapCase cases[] = {
        {"still", {}, true, false, 0.f},
        {"small moves under 16 in all", moves(7, Point(-2.f, 0.f)), true, false, 0.f},
        {"moves of 2.9 are 2 whole points", moves(5, Point(-2.9f, 0.f)), true, false, 0.f},
        {"slow drag of 16 in all", moves(8, Point(-2.f, 0.f)), false, true, 0.f},
        {"slow drag of 30 in all", moves(15, Point(-2.f, 0.f)), false, true, 0.f},
        {"one move of 3 and back", {Point(-3.f, 0.f), Point(3.f, 0.f)}, false, false, 0.f},
        {"one move of 3 across the direction", {Point(0.f, 3.f)}, false, false, 0.f},
        {"drag across the direction", moves(10, Point(0.f, -5.f)), false, false, 0.f},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous grid has to go first, or two grids in the same place would compete for the
        // touch. Clicks and log lines are cleared because they are counted from the start of the
        // test.
        m_layer->removeAllChildren();
        m_clicks.clear();
        m_log.clear();
        KDGridView* grid = makeStrip();
        gesture(Point(470.f, 320.f), c.deltas);
        // One second is ample for the way back: 30 points take 15 frames, and the lock lasts 12
        // more.
        step(60);
        EXPECT_EQ(m_clicks, c.clicked ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(logCount("excute menu click!"), c.clicked ? 1u : 0u);
        EXPECT_EQ(logCount("cancel menu click!"), c.cancelLogged ? 1u : 0u);
        EXPECT_FLOAT_EQ(grid->getScrollPosition().x, c.endOffset);
        // The pressed look has to be gone whether the touch ended as a click or as a scroll.
        EXPECT_FALSE(grid->m_MenuItems[1]->isSelected());
    }
}

TEST_F(KDGridViewTest, AClickReportsTheGridTagTheItemAndItsIndex) {
    KDGridView* grid = makeStrip();
    // The tap is 40 points above item 2's centre, inside its half height of 50, so the hit goes by
    // the item's area and not by its middle.
    gesture(Point(350.f + 2.f * kStep, 360.f), {});
    ASSERT_EQ(m_clicks, std::vector<int>{2});
    EXPECT_EQ(m_clickTags[0], 7);
    EXPECT_EQ(m_clickItems[0], grid->m_MenuItems[2]);
}

TEST_F(KDGridViewTest, MovesAreLoggedAndADragEndLogsItsDistance) {
    makeStrip();
    // The first move is below the limit of 3 and is held back as a possible tap; the second starts
    // the scroll. Together they make -1.5 - 20 = -21.5.
    gesture(Point(470.f, 320.f), {Point(-1.5f, 0.25f), Point(-20.f, 0.f)});
    EXPECT_EQ(logCount("delta:---->x:-1.500000--------y:0.250000"), 1u);
    EXPECT_EQ(logCount("delta:---->x:-20.000000--------y:0.000000"), 1u);
    EXPECT_EQ(logCount("distance:-21.500000"), 1u);
    // The scroll view catches up with the small move it was not given.
    EXPECT_EQ(logCount("m_EndOffset:-21.500000"), 1u);
}

TEST_F(KDGridViewTest, AGridThatCannotSeeTheTouchDoesNotClaimIt) {
    // A listener under the grid hears what the grid leaves.
    listenBelowTheGrid();

    KDGridView* grid = makeStrip();
    gesture(Point(470.f, 320.f), {});
    EXPECT_EQ(m_iHeardBelow, 0);
    EXPECT_EQ(m_clicks, std::vector<int>{1});
    // Cleared so that the check at the end of the test covers the three touches the grid must
    // leave alone. The count below the grid keeps adding up instead: 1, 2, 3.
    m_clicks.clear();
    // Ten points left of the grid's edge at 300.
    gesture(Point(290.f, 320.f), {});
    EXPECT_EQ(m_iHeardBelow, 1);

    grid->setVisible(false);
    gesture(Point(470.f, 320.f), {});
    EXPECT_EQ(m_iHeardBelow, 2);

    // A grid inside a hidden layer is not on screen either.
    grid->setVisible(true);
    m_layer->setVisible(false);
    gesture(Point(470.f, 320.f), {});
    EXPECT_EQ(m_iHeardBelow, 3);
    EXPECT_TRUE(m_clicks.empty());
}

// Disabling stops the effect of touches, not the claim on them, so nothing under the grid reacts.
// On an enabled strip the drag of 100 would have snapped to -120.
TEST_F(KDGridViewTest, ADisabledGridSwallowsTouchesAndNeitherScrollsNorTaps) {
    listenBelowTheGrid();
    KDGridView* grid = makeStrip();
    grid->setScrollEnable(false);
    gesture(Point(470.f, 320.f), {});
    gesture(Point(470.f, 320.f), moves(10, Point(-10.f, 0.f)));
    step(30);
    EXPECT_TRUE(m_clicks.empty());
    EXPECT_EQ(grid->getScrollPosition(), Point(0.f, 0.f));
    EXPECT_EQ(m_iHeardBelow, 0);
}

// The content is dragged by `drag` from a whole-step position and released.
struct SnapCase {
    const char* name;
    float start;
    float drag;
    float target;
};

// Half a step, 60 points, decides: 70 goes on to the next step and 50 goes back. From -240, +70
// gives -170, which ends at -120, while +50 gives -190, which returns to -240. Each case leaves 50
// points to travel, so one set of frame counts fits them all.
TEST_F(KDGridViewTest, ADragSnapsToWholeItemsInProportionalTime) {
    const SnapCase cases[] = {
        {"-70 completes the step", 0.f, -70.f, -120.f},
        {"-50 goes back", 0.f, -50.f, 0.f},
        {"+70 from -240 completes the step", -240.f, 70.f, -120.f},
        {"+50 from -240 goes back", -240.f, 50.f, -240.f},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_layer->removeAllChildren();
        KDGridView* grid = makeStrip();
        ScrollRecord record;
        grid->setScrollCallback(&record);
        grid->m_ScrollView->setContentOffset(Point(c.start, 0.f));

        gesture(Point(600.f, 320.f), moves(7, Point(c.drag / 7.f, 0.f)));
        // The lock is set by the release itself, before any frame has run, while the content is
        // still where the finger left it.
        EXPECT_TRUE(grid->isLocked());
        EXPECT_NEAR(grid->getScrollPosition().x, c.start + c.drag, 0.001f);
        // Whatever was reported before the slide is dropped, so the one rest expected later
        // belongs to the snap.
        record.ends.clear();

        // 50 points of a 120-point step take 50 / 120 s: 25 frames.
        const float startX = c.start + c.drag;
        step(10);
        // The slide is linear: in the first case ten of 25 frames take it from -70 to -90.
        EXPECT_NEAR(grid->getScrollPosition().x, startX + (c.target - startX) * 10.f / 25.f, 0.01f);
        step(15);
        EXPECT_NEAR(grid->getScrollPosition().x, c.target, 0.001f);
        EXPECT_EQ(grid->getScrollPosition().y, 0.f);
        // Locked for 0.2 s more (12 frames), then told where it rests.
        step(10);
        EXPECT_TRUE(grid->isLocked());
        EXPECT_TRUE(record.ends.empty());
        // Slide and hold come to 25 + 12 = 37 frames. The grid is still locked after 35 and free
        // after 38, which keeps both checks clear of the exact edge.
        step(3);
        EXPECT_FALSE(grid->isLocked());
        ASSERT_EQ(record.ends.size(), 1u);
        EXPECT_NEAR(record.ends[0].x, c.target, 0.001f);
        // Another half second must not move the content: no glide from the drag may be left over
        // once the lock is off.
        step(30);
        EXPECT_NEAR(grid->getScrollPosition().x, c.target, 0.001f);
    }
}

// The rest position is 300 - 1180 = -880, which is not a multiple of 120. A drag of 70 still ends
// one step from there, at -760, so steps are not counted from offset 0.
TEST_F(KDGridViewTest, AVerticalGridSnapsAlongY) {
    KDGridView* grid = makeGrid(Direction::Vertical, Size(120.f, 300.f));
    grid->m_Columns = 1;
    grid->m_RowSpacing = 20.f;
    grid->setAdapter(FakeAdapter::create(10, Size(100.f, 100.f)));
    const float minimum = 300.f - 1180.f;
    ASSERT_EQ(grid->getScrollPosition(), Point(0.f, minimum));
    // Dragging up moves the content towards 0, showing later rows.
    gesture(Point(480.f, 320.f), moves(7, Point(0.f, 10.f)));
    step(60);
    EXPECT_NEAR(grid->getScrollPosition().y, minimum + 120.f, 0.001f);
    EXPECT_EQ(grid->getScrollPosition().x, 0.f);
}

TEST_F(KDGridViewTest, AGridScrollingBothWaysIsLaidOutAsVerticalAndNeverSnaps) {
    KDGridView* grid = makeGrid(Direction::Both, Size(360.f, 300.f));
    grid->m_Columns = 3;
    grid->m_RowSpacing = 20.f;
    grid->setAdapter(FakeAdapter::create(12, Size(100.f, 100.f)));
    // Twelve items in three columns make four rows, 4 x 100 + 3 x 20 = 460 high, which gives a
    // minimum of -160.
    const float minimum = 300.f - 460.f;
    ASSERT_EQ(grid->getScrollPosition(), Point(0.f, minimum));
    gesture(Point(480.f, 320.f), moves(7, Point(-10.f, 10.f)));
    EXPECT_FALSE(grid->isLocked());
    // Two seconds let the glide and the bounce finish. How far the glide goes is not fixed here,
    // so for y the range is checked and not a value.
    step(120);
    // Back in range on both axes, wherever the glide ended.
    EXPECT_EQ(grid->getScrollPosition().x, 0.f);
    EXPECT_GE(grid->getScrollPosition().y, minimum);
    EXPECT_LE(grid->getScrollPosition().y, 0.f);
}

TEST_F(KDGridViewTest, ContentBeyondAnEndIsLeftToTheBounce) {
    KDGridView* grid = makeStrip();
    // The strip rests at 0, its first end, so a pull of 50 to the right goes out of range. The
    // grid takes no lock and does not snap, and the scroll view brings the content back.
    gesture(Point(470.f, 320.f), moves(5, Point(10.f, 0.f)));
    EXPECT_FALSE(grid->isLocked());
    step(60);
    EXPECT_FLOAT_EQ(grid->getScrollPosition().x, 0.f);
    EXPECT_FALSE(grid->isLocked());
}

// Three separate reasons keep the grid from snapping. Three items are 340 wide and fit in 360;
// m_AdjustEnable can be off; and an explicit step of zero gives nothing to snap to. A step of -1
// asks for the computed one, so it is not itself a reason.
TEST_F(KDGridViewTest, NoSnapWhenTheContentFitsOrSnappingIsOff) {
    struct Case {
        const char* name;
        int items;
        bool adjustEnable;
        float step;
    };
    const Case cases[] = {
        {"content fits", 3, true, -1.f},
        {"snapping switched off", 10, false, -1.f},
        {"step of zero", 10, true, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_layer->removeAllChildren();
        KDGridView* grid = makeGrid(Direction::Horizontal);
        grid->m_Rows = 1;
        grid->m_ColumnSpacing = 20.f;
        grid->m_AdjustEnable = c.adjustEnable;
        // Given before the adapter, so that the first layout already works with it.
        grid->setAdjustStep(c.step);
        grid->setAdapter(FakeAdapter::create(c.items, Size(100.f, 100.f)));
        ScrollRecord record;
        grid->setScrollCallback(&record);
        record.ends.clear();

        gesture(Point(600.f, 320.f), moves(7, Point(-10.f, 0.f)));
        EXPECT_FALSE(grid->isLocked());
        step(120);
        EXPECT_FALSE(grid->isLocked());
        // The rest report belongs to the snap; a glide or a bounce that ends by itself sends none.
        EXPECT_TRUE(record.ends.empty());
        const float x = grid->getScrollPosition().x;
        if (c.items == 3) {
            EXPECT_EQ(x, 0.f);
        } else {
            // The glide carried it on past the drag, and nothing pulled it to a whole step.
            EXPECT_LT(x, -70.f);
            // The remainder is the signed distance to the nearest multiple of the step: -70 would
            // give 50. More than a point means the content stopped between two steps.
            EXPECT_GT(std::fabs(std::remainder(x, kStep)), 1.f);
        }
    }
}

TEST_F(KDGridViewTest, TouchesDuringASnapAreSwallowedAndIgnored) {
    listenBelowTheGrid();
    KDGridView* grid = makeStrip();
    gesture(Point(600.f, 320.f), moves(7, Point(-10.f, 0.f)));
    ASSERT_TRUE(grid->isLocked());
    // The three gestures below run 1 + 6 + 3 frames, so with these five they end at frame 15 of
    // the 25-frame slide and all fall under the lock.
    step(5);

    // A tap, a drag and a cancelled drag, all while locked.
    gesture(Point(350.f, 320.f), {});
    gesture(Point(600.f, 320.f), moves(5, Point(30.f, 0.f)));
    gesture(Point(600.f, 320.f), moves(2, Point(-40.f, 0.f)), true);
    EXPECT_TRUE(m_clicks.empty());
    EXPECT_EQ(m_iHeardBelow, 0);
    step(60);
    // The target is still the one chosen at the first release; the drags of +150 and -80 have left
    // no trace.
    EXPECT_NEAR(grid->getScrollPosition().x, -120.f, 0.001f);
    EXPECT_FALSE(grid->isLocked());

    // A touch that began during a snap stays ignored after the snap has ended.
    gesture(Point(600.f, 320.f), moves(7, Point(-10.f, 0.f)));
    ASSERT_TRUE(grid->isLocked());
    // Whether a touch counts is settled when it begins. If the grid looked at the lock again on
    // the later move, this finger could start a scroll from a press it had ignored.
    touch(engine::TouchPhase::Began, Point(600.f, 320.f));
    step(60);
    ASSERT_FALSE(grid->isLocked());
    touch(engine::TouchPhase::Moved, Point(570.f, 320.f));
    touch(engine::TouchPhase::Ended, Point(570.f, 320.f));
    EXPECT_FALSE(grid->isLocked());
    step(60);
    EXPECT_NEAR(grid->getScrollPosition().x, -240.f, 0.001f);

    // Unlocked, taps work again.
    gesture(Point(350.f + 120.f, 320.f), {});
    // With the content at -240, item 3's centre is at 350 + 360 - 240 = 470.
    EXPECT_EQ(m_clicks, std::vector<int>{3});
}

TEST_F(KDGridViewTest, ACancelledDragSnapsOrReturnsIntoRange) {
    KDGridView* grid = makeStrip();
    // A cancelled drag that stays in range snaps as a released one does, here from -70 to -120.
    gesture(Point(600.f, 320.f), moves(7, Point(-10.f, 0.f)), true);
    step(60);
    EXPECT_NEAR(grid->getScrollPosition().x, -120.f, 0.001f);

    // Pulled beyond the start and cancelled: back to the start at once.
    gesture(Point(600.f, 320.f), moves(20, Point(10.f, 0.f)), true);
    // Checked without running a frame: after a cancel the content is put back in range directly
    // and not by a bounce.
    EXPECT_EQ(grid->getScrollPosition(), Point(0.f, 0.f));
    // Beyond the far end: to the minimum.
    grid->m_ScrollView->setContentOffset(Point(-820.f, 0.f));
    gesture(Point(600.f, 320.f), moves(10, Point(-10.f, 0.f)), true);
    EXPECT_EQ(grid->getScrollPosition(), Point(-820.f, 0.f));
    // A cancelled tap clicks nothing.
    gesture(Point(470.f, 320.f), {}, true);
    EXPECT_TRUE(m_clicks.empty());
    EXPECT_FALSE(grid->m_MenuItems[1]->isSelected());
}

// Content of 200 in a 300-point view rests at +100, so that its top meets the view's top. Putting
// it back in range after a cancel has to allow for this: limiting the offset to at most 0 would
// drop the items to the bottom.
TEST_F(KDGridViewTest, ACancelledTouchLeavesSmallVerticalContentAtTheTop) {
    KDGridView* grid = makeGrid(Direction::Vertical, Size(120.f, 300.f));
    grid->m_Columns = 1;
    grid->setAdapter(FakeAdapter::create(2, Size(100.f, 100.f)));
    ASSERT_EQ(grid->getScrollPosition(), Point(0.f, 100.f));
    gesture(Point(480.f, 320.f), {}, true);
    EXPECT_EQ(grid->getScrollPosition(), Point(0.f, 100.f));
}

TEST_F(KDGridViewTest, TheScrollListenerHearsEveryMoveAndCannotBeRemoved) {
    KDGridView* grid = makeStrip();
    ScrollRecord record;
    grid->setScrollCallback(&record);
    // Null is ignored, so the record set before goes on receiving the reports.
    grid->setScrollCallback(nullptr);
    EXPECT_EQ(grid->getScrollCallback(), &record);
    gesture(Point(600.f, 320.f), moves(3, Point(-10.f, 0.f)));
    ASSERT_GE(record.scrolling.size(), 3u);
    EXPECT_EQ(record.scrolling[0], Point(-10.f, 0.f));
    // Reports carry the content's position and not the last move: three moves of -10 end in -30.
    EXPECT_EQ(record.scrolling[2], Point(-30.f, 0.f));
}

TEST_F(KDGridViewTest, ArrowStepsMoveOneStepAndStopAtTheEnds) {
    KDGridView* grid = makeStrip(4);
    // 4 items: content 460 wide, minimum -100.
    ScrollRecord record;
    grid->setScrollCallback(&record);
    record.ends.clear();
    EXPECT_TRUE(grid->isNearToLeftTopSide());
    EXPECT_FALSE(grid->isNearToRightBottomSide());

    // At the first end there is nothing before, so the call returns without locking the grid.
    grid->movePreStep();
    EXPECT_FALSE(grid->isLocked());
    grid->moveNextStep();
    EXPECT_TRUE(grid->isLocked());
    // Ignored because the first step holds the lock; had it been added, the content would head for
    // -240.
    grid->moveNextStep();
    step(15);
    // An arrow step takes half a second, so 15 of its 30 frames cover 60 of the 120 points.
    EXPECT_NEAR(grid->getScrollPosition().x, -60.f, 0.01f);
    step(15);
    // The step is not clamped to the minimum.
    EXPECT_NEAR(grid->getScrollPosition().x, -120.f, 0.001f);
    // There is no hold of 12 frames after an arrow step as there is after a drag: the grid is free
    // within two frames of arriving.
    step(2);
    EXPECT_FALSE(grid->isLocked());
    ASSERT_EQ(record.ends.size(), 1u);
    EXPECT_NEAR(record.ends[0].x, -120.f, 0.001f);
    EXPECT_TRUE(grid->isNearToRightBottomSide());

    // The content is at the far end already, so no further step starts.
    grid->moveNextStep();
    EXPECT_FALSE(grid->isLocked());
    grid->movePreStep();
    step(32);
    EXPECT_NEAR(grid->getScrollPosition().x, 0.f, 0.001f);
}

TEST_F(KDGridViewTest, AnExplicitStepReplacesTheComputedOne) {
    KDGridView* grid = makeStrip();
    grid->setAdjustStep(60.f);
    grid->refresh();
    EXPECT_FLOAT_EQ(grid->getAdjustStep(), 60.f);
    // A drag of 40 passes half of the 60-point step and goes on to -60. With the computed step of
    // 120 it would have gone back to 0.
    gesture(Point(600.f, 320.f), moves(4, Point(-10.f, 0.f)));
    step(60);
    EXPECT_NEAR(grid->getScrollPosition().x, -60.f, 0.001f);

    // A negative step hands the choice back to the layout, which takes cell plus gap, 100 + 20, at
    // the next refresh.
    grid->setAdjustStep(-1.f);
    grid->refresh();
    EXPECT_FLOAT_EQ(grid->getAdjustStep(), kStep);
}

TEST_F(KDGridViewTest, TheClickCallMayRemoveTheGrid) {
    KDGridView* grid = makeStrip();
    grid->setItemClickCall([this, grid](int, engine::MenuItem*, int index) {
        // Recorded before the removal, because the grid owns this closure and may take the
        // captured pointers with it when it goes.
        m_clicks.push_back(index);
        grid->removeFromParent();
    });
    gesture(Point(470.f, 320.f), {});
    // Two more frames give anything still queued for the removed grid a chance to run.
    step(2);
    EXPECT_EQ(m_clicks, std::vector<int>{1});
    EXPECT_EQ(m_layer->getChildrenCount(), 0u);
}

TEST_F(KDGridViewTest, TheBackgroundIsCentredBehindTheItems) {
    KDGridView* grid = makeStrip();
    engine::Node* background = engine::Node::create();
    grid->setBackground(background);
    EXPECT_EQ(background->getParent(), grid);
    EXPECT_EQ(background->getLocalZOrder(), -1);
    EXPECT_EQ(background->getAnchorPoint(), Point(0.5f, 0.5f));
    // The middle of the 360 x 120 grid in the grid's own coordinates, not in those of the screen.
    EXPECT_EQ(background->getPosition(), Point(180.f, 60.f));
    grid->setBackground(nullptr);
}

// A staging margin of one step keeps on the stage only the items whose cells reach within it of
// the 360-point view: columns 0 to 4 at rest. Those off it are held by the grid and placed when
// they come on, where a grid without a margin puts them.
TEST_F(KDGridViewTest, AStagingMarginKeepsOnlyTheItemsNearTheViewOnTheStage) {
    KDGridView* grid = makeGrid(Direction::Horizontal);
    grid->m_Rows = 1;
    grid->m_ColumnSpacing = 20.f;
    grid->m_TopMargin = 10.f;
    // The margin widens the view on both sides: at rest it reaches to 360 + 120 = 480, where
    // column 4 begins, so that column is still included.
    grid->setStagingMargin(kStep);
    FakeAdapter* adapter = FakeAdapter::create(40, Size(100.f, 100.f));
    grid->setAdapter(adapter);
    ASSERT_EQ(grid->m_MenuItems.size(), 40u);
    // Goes by each item's real parent and not by the range the grid reports, so the two can be
    // checked against each other. It follows every pointer, which this adapter allows as it
    // returns no null items.
    const auto staged = [&] {
        std::vector<size_t> out;
        for (size_t i = 0; i < grid->m_MenuItems.size(); ++i) {
            if (grid->m_MenuItems[i]->getParent() == grid->m_Menu)
                out.push_back(i);
        }
        return out;
    };
    // The position depends on the index alone, wherever the content was when the item came on. Y
    // is 120 - 10 - 50 = 60, and the user object has to carry the item's current index.
    const auto expectPlaced = [&](size_t i) {
        EXPECT_EQ(grid->m_MenuItems[i]->getPosition(), Point(120.f * i + 50.f, 60.f)) << i;
        EXPECT_EQ(grid->m_MenuItems[i]->getUserObject(), std::to_string(i));
    };
    EXPECT_EQ(staged(), (std::vector<size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(grid->getStagedBegin(), 0u);
    // The end is one past the last staged item, so the range holds 5 - 0 items.
    EXPECT_EQ(grid->getStagedEnd(), 5u);
    EXPECT_EQ(grid->m_Menu->getChildrenCount(), 5u);
    EXPECT_EQ(grid->m_Container->getContentSize().width, 40.f * 120.f - 20.f);

    // Ten steps on: columns 9 to 14, the ones left behind off the stage and still held.
    grid->m_ScrollView->setContentOffset(Point(-10.f * kStep, 0.f));
    // The view covers 1200 to 1560 of the content and with the margin 1080 to 1680; divided by 120
    // that is columns 9 to 14. There is one more than at rest, where nothing lies before column 0.
    EXPECT_EQ(staged(), (std::vector<size_t>{9, 10, 11, 12, 13, 14}));
    for (size_t i = 9; i < 15; ++i)
        expectPlaced(i);
    // A tap reaches what is on the stage under it: item 10's centre is 50 points into the view.
    touch(engine::TouchPhase::Began, Point(350.f, 320.f));
    step();
    touch(engine::TouchPhase::Ended, Point(350.f, 320.f));
    EXPECT_EQ(m_clicks, (std::vector<int>{10}));

    // Item 9 removed: back at the start, and item 10 answers as 9 where 9 was once it is near.
    engine::MenuItem* tenth = grid->m_MenuItems[10];
    // The adapter's count goes down before removeItem is called, so that it already stands at 39
    // when the grid drops its own item.
    adapter->dropOne();
    grid->removeItem(9);
    ASSERT_EQ(grid->m_MenuItems.size(), 39u);
    EXPECT_EQ(grid->m_MenuItems[9], tenth);
    EXPECT_EQ(staged(), (std::vector<size_t>{0, 1, 2, 3, 4}));
    grid->m_ScrollView->setContentOffset(Point(-8.f * kStep, 0.f));
    // From 960 - 120 = 840 to 1320 + 120 = 1440, which is columns 7 to 12. The range spans the gap
    // left by the removal, so items on both sides of it are checked.
    EXPECT_EQ(staged(), (std::vector<size_t>{7, 8, 9, 10, 11, 12}));
    for (size_t i = 7; i < 13; ++i)
        expectPlaced(i);

    // Without the margin every item is on the stage again, each in its place.
    grid->setStagingMargin(-1.f);
    EXPECT_EQ(grid->m_Menu->getChildrenCount(), 39u);
    for (size_t i = 0; i < 39; ++i)
        expectPlaced(i);
}

// A vertical grid stages whole rows: three columns of 100 x 40 cells 10 apart, a 120-point view
// and no margin keep rows 0 to 2 at rest and rows 4 to 6 once scrolled down by four rows.
TEST_F(KDGridViewTest, AVerticalGridStagesTheRowsNearTheView) {
    KDGridView* grid = makeGrid(Direction::Vertical);
    grid->m_Columns = 3;
    grid->m_RowSpacing = 10.f;
    // Zero still stages, with nothing beyond the view; it takes a negative margin to turn staging
    // off.
    grid->setStagingMargin(0.f);
    grid->setAdapter(FakeAdapter::create(30, Size(100.f, 40.f)));
    EXPECT_EQ(grid->getStagedBegin(), 0u);
    // Rows are 50 apart and the view is 120 high, so row 2, which starts at 100, is the last in
    // view: 3 rows x 3 columns.
    EXPECT_EQ(grid->getStagedEnd(), 9u);
    const float top = grid->getScrollPosition().y;
    // Raising the offset by 200 shows the content from 200 to 320 below its top. Row 4 starts at
    // 200 and row 6 at 300, which gives items 12 to 20.
    grid->m_ScrollView->setContentOffset(Point(0.f, top + 4.f * 50.f));
    EXPECT_EQ(grid->getStagedBegin(), 12u);
    EXPECT_EQ(grid->getStagedEnd(), 21u);
    EXPECT_EQ(grid->m_Menu->getChildrenCount(), 9u);
    // Row 4 of a 490-point content, column 0.
    EXPECT_EQ(grid->m_MenuItems[12]->getPosition(), Point(50.f, 490.f - 4.f * 50.f - 20.f));
}

}  // namespace
