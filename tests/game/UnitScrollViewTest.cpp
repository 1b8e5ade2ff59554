/*
 * Checks how a scroll view fills itself with the icons of one item category, where a category is
 * an index into the global tables TOOL_ITEM_NUMS and TOOL_ITEM_PATH. The fixture puts a layer in a
 * running scene, and its two builders write table entries, create a pager and hang it on that
 * layer. A test then loads a category and looks at the menu items, the scroll offset, the
 * visibility and the log. Layout settings and table entries have to be in place before the load,
 * because the load is what reads them.
 */
#include "Classes/Depends/utils/UnitScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameData.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "support/GameHarness.h"

namespace {

using engine::Point;
using engine::Size;

// Builds the same path the pager is expected to build, for example
// images/Category/icon_candys/icon_candys17.png. The cache hands back one texture per picture, so
// tests can compare pointers instead of pixels.
engine::Texture* iconTexture(const std::string& category, int index) {
    const std::string path =
        "images/Category/icon_" + category + "/icon_" + category + std::to_string(index) + ".png";
    return engine::TextureCache::getInstance()->addImage(path);
}

// Gives null when the item is not a MenuItemSprite or its normal image is not a Sprite, so a test
// can assert on the result before using it.
engine::Sprite* pictureOf(engine::MenuItem* item) {
    auto* pictureItem = dynamic_cast<engine::MenuItemSprite*>(item);
    return pictureItem ? dynamic_cast<engine::Sprite*>(pictureItem->getNormalImage()) : nullptr;
}

// A running scene; the item tables are restored after each test.
class UnitScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables are globals shared with the other tests in the process, so both are copied
        // whole before a test writes to them.
        for (int i = 0; i < kToolItemTypeCount; ++i) {
            m_savedNums[i] = TOOL_ITEM_NUMS[i];
            m_savedPaths[i] = TOOL_ITEM_PATH[i];
        }
        m_scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        m_scene->addChild(m_layer);
        m_harness.director()->runWithScene(m_scene);
        m_harness.step();
    }

    // Puts back each entry, including those a test changed after building its pager. Without this,
    // a count such as the 30 of the panel would carry over into the next test.
    void TearDown() override {
        for (int i = 0; i < kToolItemTypeCount; ++i) {
            TOOL_ITEM_NUMS[i] = m_savedNums[i];
            TOOL_ITEM_PATH[i] = m_savedPaths[i];
        }
    }

    // The ice-cream flavour chooser: 300 x 250 at (480, 320), three columns of 100 x 100 icons.
    UnitScrollView* makeChooser() {
        TOOL_ITEM_NUMS[0] = 9;
        TOOL_ITEM_PATH[0] = "chooseflavor";
        UnitScrollView* pager = UnitScrollView::create(Size(300.f, 250.f), "images/Category", "");
        // The ASSERT macros return without a value, so they cannot be used in a helper that
        // returns a pointer.
        EXPECT_NE(pager, nullptr);
        pager->setPosition(Point(480.f, 320.f));
        pager->m_Columns = 3;
        // Keeps the index alone, in order of arrival, so a test can compare the whole list and
        // would also notice an extra click.
        pager->setItemClickCall(
            [this](int, engine::MenuItem*, int index) { m_clicks.push_back(index); });
        m_layer->addChild(pager);
        return pager;
    }

    // The decoration panel: icons in cells, four columns.
    UnitScrollView* makePanel() {
        TOOL_ITEM_NUMS[0] = 30;
        TOOL_ITEM_PATH[0] = "candys";
        TOOL_ITEM_NUMS[1] = 20;
        TOOL_ITEM_PATH[1] = "sticks";
        UnitScrollView* pager =
            UnitScrollView::create(Size(460.f, 300.f), "images/Category", "images/ui/cell.png");
        EXPECT_NE(pager, nullptr);
        pager->setPosition(Point(480.f, 320.f));
        // Four cells 110 wide with three gaps of 4 between them come to 452, which fits the view's
        // width of 460.
        pager->m_Columns = 4;
        pager->m_ColumnSpacing = 4.f;
        pager->m_RowSpacing = 6.f;
        m_layer->addChild(pager);
        return pager;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    GameHarness m_harness;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_layer = nullptr;
    std::vector<int> m_clicks;
    int m_savedNums[kToolItemTypeCount] = {};
    std::string m_savedPaths[kToolItemTypeCount];
};

TEST_F(UnitScrollViewTest, APagerIsHiddenUntilItsFirstLoad) {
    UnitScrollView* pager = makeChooser();
    EXPECT_FALSE(pager->isVisible());
    EXPECT_EQ(pager->getDecType(), "");
    pager->loadingUnitScrollViewWithType(0);
    EXPECT_TRUE(pager->isVisible());
    EXPECT_EQ(pager->getDecType(), "chooseflavor");
}

TEST_F(UnitScrollViewTest, BareIconsAreTheItemsInIndexOrder) {
    UnitScrollView* pager = makeChooser();
    pager->loadingUnitScrollViewWithType(0);
    // Stops the test on a wrong count, since the loop below indexes up to 8.
    ASSERT_EQ(pager->m_MenuItems.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* icon = pictureOf(pager->m_MenuItems[static_cast<size_t>(i)]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTexture(), iconTexture("chooseflavor", i));
        // With an empty cell path the icon itself is the item's picture. In the panel the picture
        // is the cell, and the icon is its child.
        EXPECT_EQ(icon->getChildrenCount(), 0u);
    }
    EXPECT_FLOAT_EQ(pager->getAdapter()->getItemWidth(), 100.f);
    EXPECT_FLOAT_EQ(pager->getAdapter()->getItemHeight(), 100.f);
}

TEST_F(UnitScrollViewTest, IconsSitInTheMiddleOfTheirCells) {
    UnitScrollView* pager = makePanel();
    pager->loadingUnitScrollViewWithType(0);
    ASSERT_EQ(pager->m_MenuItems.size(), 30u);
    EXPECT_FLOAT_EQ(pager->getAdapter()->getItemWidth(), 110.f);
    EXPECT_FLOAT_EQ(pager->getAdapter()->getItemHeight(), 110.f);
    // Samples the first item, one in the middle (17 is row 4, column 1, counting from 0 with four
    // columns) and the last.
    for (int i : {0, 17, 29}) {
        SCOPED_TRACE(i);
        engine::Sprite* cell = pictureOf(pager->m_MenuItems[static_cast<size_t>(i)]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getTexture(),
                  engine::TextureCache::getInstance()->addImage("images/ui/cell.png"));
        ASSERT_EQ(cell->getChildrenCount(), 1u);
        auto* icon = dynamic_cast<engine::Sprite*>(cell->getChildren()[0]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTexture(), iconTexture("candys", i));
        // Half of the 110 x 110 cell in both directions.
        EXPECT_EQ(icon->getPosition(), Point(55.f, 55.f));
    }
}

TEST_F(UnitScrollViewTest, ATapOnAnIconReportsItsIndex) {
    UnitScrollView* pager = makeChooser();
    pager->loadingUnitScrollViewWithType(0);
    // The first row shows at the top: item 4 (row 1, column 1) is centred 150 below the top
    // of the 250-high view, whose top edge is at 445.
    m_harness.tap(Point(480.f, 445.f - 150.f));
    EXPECT_EQ(m_clicks, std::vector<int>{4});
}

TEST_F(UnitScrollViewTest, AnEmptyCategoryClearsTheItemsAndStillShowsThePager) {
    UnitScrollView* pager = makePanel();
    pager->loadingUnitScrollViewWithType(0);
    // A copy taken while the 30 items are loaded, to compare with the size after the empty load.
    const Size contentSize = pager->m_Container->getContentSize();
    // Hidden by hand so that the visibility check below can pass only if the empty load shows the
    // pager again.
    pager->setVisible(false);
    TOOL_ITEM_NUMS[2] = 0;
    TOOL_ITEM_PATH[2] = "face";
    pager->loadingUnitScrollViewWithType(2);
    EXPECT_TRUE(pager->isVisible());
    EXPECT_TRUE(pager->m_MenuItems.empty());
    EXPECT_EQ(pager->m_Menu->getChildrenCount(), 0u);
    // The empty load drops the items but leaves the container at the size the 30 icons gave it.
    EXPECT_EQ(pager->m_Container->getContentSize(), contentSize);
    EXPECT_EQ(pager->getDecType(), "face");
}

TEST_F(UnitScrollViewTest, LoadingTheSameCategoryAgainStartsFromTheBeginning) {
    // The start offset depends on the direction. Vertically it is the minimum, 250 - 300 = -50,
    // which lines up the top of the content with the top of the view; horizontally it is 0, which
    // shows the left end. The scrolled offset only has to be in range and different from the
    // start.
    struct Case {
        KDGridView::Direction direction;
        Point start;
        Point scrolled;
    };
    // 9 icons of 100 x 100: three rows in a 250-high view (minimum -50), or one row of nine in
    // a 300-wide view (minimum -600).
    const Case cases[] = {
        {KDGridView::Direction::Vertical, Point(0.f, -50.f), Point(0.f, 0.f)},
        {KDGridView::Direction::Horizontal, Point(0.f, 0.f), Point(-200.f, 0.f)},
    };
    for (const Case& c : cases) {
        // Takes away the pager of the previous case, which would otherwise stay in the same spot
        // under the new one.
        m_layer->removeAllChildren();
        UnitScrollView* pager = makeChooser();
        pager->setDirection(c.direction);
        // Gives the single row of nine in the horizontal case. The vertical case still expects
        // three rows, so there the column count decides the layout.
        pager->m_Rows = 1;
        pager->loadingUnitScrollViewWithType(0);
        EXPECT_EQ(pager->getScrollPosition(), c.start);
        // Textures are kept rather than items, so the comparison holds even if the reload makes
        // new item objects.
        std::vector<engine::Texture*> first;
        for (engine::MenuItem* item : pager->m_MenuItems)
            first.push_back(pictureOf(item)->getTexture());

        pager->m_ScrollView->setContentOffset(c.scrolled);
        pager->loadingUnitScrollViewWithType(0);
        EXPECT_EQ(pager->getScrollPosition(), c.start);
        ASSERT_EQ(pager->m_MenuItems.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(pictureOf(pager->m_MenuItems[i])->getTexture(), first[i]);
        // Nine and not eighteen: the items of the first load must have left the menu as well as
        // the list.
        EXPECT_EQ(pager->m_Menu->getChildrenCount(), 9u);
    }
}

TEST_F(UnitScrollViewTest, SwitchingCategoriesReplacesTheItems) {
    UnitScrollView* pager = makePanel();
    pager->loadingUnitScrollViewWithType(0);
    pager->loadingUnitScrollViewWithType(1);
    EXPECT_EQ(pager->getDecType(), "sticks");
    ASSERT_EQ(pager->m_MenuItems.size(), 20u);
    // A switch that only added would leave 50 children here, 30 from the first category and 20
    // from the second.
    EXPECT_EQ(pager->m_Menu->getChildrenCount(), 20u);
    auto* icon =
        dynamic_cast<engine::Sprite*>(pictureOf(pager->m_MenuItems[19])->getChildren().at(0));
    EXPECT_EQ(icon->getTexture(), iconTexture("sticks", 19));
}

TEST_F(UnitScrollViewTest, MissingIconsAreStoodInForInTheirPlacesAndLogged) {
    UnitScrollView* pager = makeChooser();
    // Written after the pager exists, which works because the tables are read at load time.
    TOOL_ITEM_NUMS[3] = 2;
    TOOL_ITEM_PATH[3] = "no such category";
    pager->loadingUnitScrollViewWithType(3);
    EXPECT_TRUE(m_harness.log().containsSubstring(
        "standing in for images/Category/icon_no such category/icon_no such category1.png"));
    // A missing picture still takes up its index, so the later icons of a category would not
    // shift.
    ASSERT_EQ(pager->m_MenuItems.size(), 2u);
    EXPECT_NE(pager->m_MenuItems[0], nullptr);
    EXPECT_NE(pager->m_MenuItems[1], nullptr);
    EXPECT_TRUE(pager->isVisible());
}

TEST_F(UnitScrollViewTest, ACategoryOutsideTheTablesIsRefused) {
    UnitScrollView* pager = makeChooser();
    pager->loadingUnitScrollViewWithType(0);
    // The two values just outside the valid range, which runs from 0 to kToolItemTypeCount - 1.
    for (int type : {-1, kToolItemTypeCount}) {
        pager->loadingUnitScrollViewWithType(type);
        EXPECT_EQ(m_harness.log().count("UnitScrollView: no item category " + std::to_string(type)),
                  1u);
    }
    // A refused load changes nothing: the category and its nine items from the earlier load stay.
    EXPECT_EQ(pager->getDecType(), "chooseflavor");
    EXPECT_EQ(pager->m_MenuItems.size(), 9u);
}

}  // namespace
