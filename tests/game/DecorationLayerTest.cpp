// The decoration stage: the treat of each recipe, the category bar and the item panel, toppings
// picked into the shared layers and dragged inside their move areas, the face and the sticks, the
// swaying extras, touch order, reset with its question, the way to eating and back, and the
// shared layers freed with the stage.
#include <string>
#include <vector>

#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/KDGridView.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/UnitScrollView.h"
#include "Classes/Dialog.h"
#include "Classes/EatLayer.h"
#include "Classes/EatScene.h"
#include "Classes/SceneManager.h"
#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "support/StepFixture.h"

namespace {

using engine::Point;
using engine::Rect;
using engine::Size;

// Positions and boxes are sums of floats, so they are compared to a hundredth of a point instead
// of exactly.
constexpr float kTolerance = 0.01f;

// Compares each coordinate on its own, so a failure shows which axis is off.
void expectNear(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

// Looks at direct children only and keeps their order, on which lastTool() relies. The treat's own
// pictures are not ToolSprites, so in the edible layer this gives the toppings and the face alone.
std::vector<ToolSprite*> toolsIn(engine::Node* layer) {
    std::vector<ToolSprite*> tools;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* tool = dynamic_cast<ToolSprite*>(child)) {
            tools.push_back(tool);
        }
    }
    return tools;
}

// Every tool sprite in the subtree.
int countTools(engine::Node* root) {
    // The root counts as well, and plain nodes are searched through though they add nothing. The
    // start-over tests compare this total with the number of destroyed tools.
    int count = dynamic_cast<ToolSprite*>(root) ? 1 : 0;
    for (engine::Node* child : root->getChildren()) {
        count += countTools(child);
    }
    return count;
}

// Helpers for working the stage as a player does: open a category, pick an item, drag it, reset.
// The default frame of 960 x 640 equals the design area, so there are no screen offsets unless a
// derived fixture passes another frame.
class DecorationLayerTest : public StepFixture {
protected:
    explicit DecorationLayerTest(const Size& frame = Size(960.f, 640.f)) : StepFixture(frame) {}

    void TearDown() override {
        StepFixture::TearDown();
        // The stick index is a global and outlives the stage; without this a stick picked in one
        // test would carry over into the next.
        g_iSticksIndex = 0;
    }

    // The stage of a finished treat on screen, as the last cooking step and next give it.
    DecorationLayer* show(int projectType, int flavour) {
        // Each call starts a new game, so a test can show one recipe after the other. The function
        // returns a value, where ASSERT macros cannot be used; hence ADD_FAILURE and a null
        // result, which callers check.
        if (!startGame()) {
            ADD_FAILURE() << "no cooking scene";
            return nullptr;
        }
        // Has to be set before create(), which reads it to decide which treat to build.
        g_iProjectType = projectType;
        m_deco = showDecoration(DecorationLayer::create(game(), recipes::current(), flavour));
        return m_deco;
    }

    engine::MenuItem* categoryButton(int index) const {
        return m_deco->getCategoryBar()->m_MenuItems.at(static_cast<size_t>(index));
    }
    // The open or closed state of a category is seen in the button's normal image. The result is
    // null if the item or its image is of another type.
    engine::Sprite* buttonPicture(int index) const {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(categoryButton(index));
        return item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
    }
    void openCategory(int index) { tapNode(categoryButton(index)); }

    // A tap on item `index` of the open panel; an item scrolled out of sight is clicked as the
    // panel would report it.
    void pickItem(int index) {
        // A category must be open. If it is not, the assertion ends this helper but not the
        // calling test, which goes on and fails at its later checks.
        UnitScrollView* panel = m_deco->getItemPanel();
        ASSERT_TRUE(panel->isVisible());
        engine::MenuItem* item = panel->m_MenuItems.at(static_cast<size_t>(index));
        const Rect view = panel->getWorldBoundingBox();
        const Point at = centreOf(item);
        // An item's centre can lie outside the panel's box when the list is longer than the view,
        // and a tap there would not hit the item.
        if (view.containsPoint(at)) {
            tap(at);
        } else {
            // The panel's tag is passed along with the item and its index, as the callback expects
            // to be told which panel reports.
            m_deco->onGridItemCallback(panel->getTag(), item, index);
            frames();
        }
    }
    // The category must be closed beforehand, because a tap on an open one closes it. Picking
    // closes the panel again, so calls can follow one another, even for the same category.
    void pick(int category, int index) {
        openCategory(category);
        pickItem(index);
    }

    // The last tool added to the layer.
    static ToolSprite* lastTool(engine::Node* layer) {
        // Takes the last child, which is right for candies and extras. The face has a lower z
        // order than the candies, so tests fetch it with getFaceTool() instead.
        std::vector<ToolSprite*> tools = toolsIn(layer);
        return tools.empty() ? nullptr : tools.back();
    }

    // Null when no question is open, which is how the tests see that it has closed.
    Dialog* resetDialog() const {
        for (engine::Node* child : game()->getUILayer()->getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }
    void pressReset() { tapNode(m_deco->getResetButton()); }
    void answerReset(int buttonTag) {
        Dialog* dialog = resetDialog();
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->getMenu()->getChildByTag(buttonTag));
        // Time for the dialog to close and leave the UI layer after the answer.
        wait(0.3f);
    }

    DecorationLayer* m_deco = nullptr;
};

// Builds a cake pop and then an ice cream in one test, because the category lists are globals: the
// second stage must replace all four names and counts, not just those that differ in number.
TEST_F(DecorationLayerTest, EachRecipeBuildsItsTreatCategoriesAndSharedLayers) {
    DecorationLayer* deco = show(kProjectCakePop, 3);
    ASSERT_NE(deco, nullptr);
    // The globals point at layers owned by this stage; they are not separate copies.
    EXPECT_EQ(g_pEatLayer, deco->getEatLayer());
    EXPECT_EQ(g_pDecorationLayer, deco->getExtrasLayer());
    EXPECT_EQ(g_pBottomLayer, deco->getBottomLayer());
    engine::Layer* content = deco->getContentLayer();
    EXPECT_EQ(g_pBottomLayer->getParent(), content);
    // The z orders 1, 5 and 10 put the stick behind the treat and the extras in front of both.
    EXPECT_EQ(g_pBottomLayer->getLocalZOrder(), 1);
    EXPECT_EQ(g_pEatLayer->getParent(), content);
    EXPECT_EQ(g_pEatLayer->getLocalZOrder(), 5);
    EXPECT_EQ(g_pDecorationLayer->getParent(), content);
    EXPECT_EQ(g_pDecorationLayer->getLocalZOrder(), 10);

    // The flavour number passed to create() selects this picture; here it is flavour 3.
    EXPECT_TRUE(shows(deco->getTreatPart(0), "images/cakePop/Ingredients/caomei17.png"));
    EXPECT_EQ(deco->getTreatPart(0)->getParent(), g_pEatLayer);
    expectNear(deco->getTreatPart(0)->getPosition(), layout(490.f, 250.5f));
    EXPECT_TRUE(shows(deco->getStand(), "images/cakePop/Ingredients/sticks0.png"));
    EXPECT_EQ(deco->getStand()->getParent(), g_pBottomLayer);
    EXPECT_EQ(deco->getStand()->getLocalZOrder(), 1);
    expectNear(deco->getStand()->getPosition(), layout(490.5f, 200.5f));
    const std::string cakePopLists[] = {"candys", "extras", "face", "sticks"};
    const int cakePopCounts[] = {30, 30, 30, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TOOL_ITEM_PATH[i], cakePopLists[i]);
        EXPECT_EQ(TOOL_ITEM_NUMS[i], cakePopCounts[i]);
        EXPECT_TRUE(shows(buttonPicture(i), listItemType[i]));
    }

    // An ice cream after the cake pop: every list is rewritten.
    DecorationLayer* ice = show(kProjectIceCream, 8);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->getStand(), nullptr);
    EXPECT_TRUE(shows(ice->getTreatPart(0), "images/iceCream/decoration/eggRroll.png"));
    EXPECT_TRUE(shows(ice->getTreatPart(1), "images/iceCream/decoration/putao.png"));
    // The order of the two children matters: the cone comes first and the scoop second, so the
    // scoop is drawn over the cone's rim.
    ASSERT_EQ(g_pEatLayer->getChildrenCount(), 2u);
    EXPECT_EQ(g_pEatLayer->getChildren()[0], ice->getTreatPart(0));
    EXPECT_EQ(g_pEatLayer->getChildren()[1], ice->getTreatPart(1));
    expectNear(ice->getTreatPart(0)->getPosition(), layout(494.5f, 259.5f));
    expectNear(ice->getTreatPart(1)->getPosition(), layout(485.f, 417.5f));
    EXPECT_FLOAT_EQ(ice->getTreatPart(0)->getScale(), 1.f);
    // An ice cream has no stick, so getStand() is null and the bottom layer exists but stays
    // empty.
    EXPECT_EQ(g_pBottomLayer->getChildrenCount(), 0u);
    const std::string iceCreamLists[] = {"candys", "frosting", "fruits", "extras"};
    const int iceCreamCounts[] = {30, 30, 29, 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TOOL_ITEM_PATH[i], iceCreamLists[i]);
        EXPECT_EQ(TOOL_ITEM_NUMS[i], iceCreamCounts[i]);
        EXPECT_TRUE(shows(buttonPicture(i), Ice_listItemType[i]));
    }
}

// The bounds are tried just outside the range: cake pops have flavours 0 to 5 and ice creams 0 to
// 8, so 6, 9 and -1 are refused. Besides returning null and logging the reason, a refused create()
// must leave the three shared layer globals null, so that nobody finds a half-built stage through
// them.
TEST_F(DecorationLayerTest, NoTreatOrAFlavourOutsideTheRecipeMakesNoStageAndLeavesNoGlobal) {
    ASSERT_NE(startGame(), nullptr);
    const struct {
        int projectType;
        int flavour;
        const char* line;
    } cases[] = {
        {kProjectNone, 0, "DecorationLayer: no treat to decorate"},
        {kProjectCakePop, 6, "DecorationLayer: no cake-pop flavour 6"},
        {kProjectIceCream, 9, "DecorationLayer: no ice-cream flavour 9"},
        {kProjectIceCream, -1, "DecorationLayer: no ice-cream flavour -1"},
    };
    for (const auto& c : cases) {
        // Set anew for each row, because the same flavour number can be valid for one recipe and
        // not for the other: 6 is refused for a cake pop but is an ice-cream flavour.
        g_iProjectType = c.projectType;
        EXPECT_EQ(DecorationLayer::create(game(), recipes::current(), c.flavour), nullptr);
        EXPECT_TRUE(m_harness.log().contains(c.line)) << c.line;
        EXPECT_EQ(g_pEatLayer, nullptr);
        EXPECT_EQ(g_pDecorationLayer, nullptr);
        EXPECT_EQ(g_pBottomLayer, nullptr);
    }
}

TEST_F(DecorationLayerTest, EnteringSetsTheGameLayerUpForDecorating) {
    ASSERT_NE(startGame(), nullptr);
    // Locked on purpose, so that the check further down proves that entering the stage unlocks the
    // button.
    game()->getMusicBtn()->cancelEvent(true);
    g_iProjectType = kProjectCakePop;
    DecorationLayer* deco = m_deco =
        showDecoration(DecorationLayer::create(game(), recipes::current(), 0));
    ASSERT_NE(deco, nullptr);
    EXPECT_TRUE(game()->isDecorationShowing());
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
    EXPECT_FALSE(game()->getNextBtn()->isEventCancelled());
    EXPECT_FALSE(game()->getMusicBtn()->isEventCancelled());
    EXPECT_TRUE(shows(game()->getBackground(), "images/cakePop/Ingredients/bg_2.jpg"));
    EXPECT_TRUE(deco->getResetButton()->isEnabled());

    // Where the bar, the panel and the reset button stand.
    KDGridView* bar = deco->getCategoryBar();
    EXPECT_EQ(bar->getParent(), deco->getContentLayer());
    EXPECT_EQ(bar->getLocalZOrder(), 10);
    const Rect barBox = bar->getWorldBoundingBox();
    // The bar touches the top edge of the 640-point screen and is centred on its width; at 620
    // points wide it runs from 170 to 790.
    EXPECT_NEAR(barBox.getMaxY(), 640.f, kTolerance);
    EXPECT_NEAR(barBox.getMidX(), 480.f, kTolerance);
    EXPECT_NEAR(barBox.size.width, 620.f, kTolerance);
    EXPECT_NEAR(barBox.size.height, 130.f, kTolerance);
    EXPECT_FALSE(bar->m_AdjustEnable);
    EXPECT_FALSE(bar->m_ScrollView->isBounceable());
    // The buttons' row is centred in the bar.
    EXPECT_NEAR(centreOf(categoryButton(0)).y, barBox.getMidY(), kTolerance);
    UnitScrollView* panel = deco->getItemPanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getLocalZOrder(), 20);
    // The height is measured from the top edge: 640 - 392 = 248.
    expectNear(panel->getPosition(), Point(480.5f, 640.f - 392.f));
    EXPECT_EQ(panel->m_Columns, 4);
    engine::Button* reset = deco->getResetButton();
    EXPECT_EQ(reset->getParent(), deco->getUILayer());
    EXPECT_EQ(reset->getLocalZOrder(), 20);
    const Rect resetBox = reset->getWorldBoundingBox();
    // The button keeps 10 points to the right and top edges: 960 - 10 = 950 and 640 - 10 = 630.
    EXPECT_NEAR(resetBox.getMaxX(), 950.f, kTolerance);
    EXPECT_NEAR(resetBox.getMaxY(), 630.f, kTolerance);
}

// Follows the bar through its three moves: opening from closed, switching straight from one
// category to another, and closing by the same button. At most one button shows its "_h" picture,
// and next is hidden for as long as a category is open.
TEST_F(DecorationLayerTest, CategoriesOpenSwitchAndCloseByTheirOpenButton) {
    DecorationLayer* deco = show(kProjectCakePop, 0);
    ASSERT_NE(deco, nullptr);
    UnitScrollView* panel = deco->getItemPanel();

    openCategory(0);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getDecType(), "candys");
    EXPECT_EQ(panel->m_MenuItems.size(), 30u);
    EXPECT_TRUE(shows(buttonPicture(0), "images/ui/btn/btn_candys_h.png"));
    EXPECT_FALSE(game()->getNextBtn()->isVisible());
    EXPECT_EQ(deco->getOpenCategory(), 0);

    // Switching does not pass through the closed state for the player: the old button gets its
    // plain picture back, the same panel is refilled with the new list, from 30 items to 20, and
    // next stays hidden.
    openCategory(3);
    EXPECT_TRUE(shows(buttonPicture(0), "images/ui/btn/btn_candys.png"));
    EXPECT_TRUE(shows(buttonPicture(3), "images/ui/btn/btn_sticks_h.png"));
    EXPECT_EQ(panel->getDecType(), "sticks");
    EXPECT_EQ(panel->m_MenuItems.size(), 20u);
    EXPECT_FALSE(game()->getNextBtn()->isVisible());

    // The open button again: closed, nothing placed.
    openCategory(3);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(shows(buttonPicture(3), "images/ui/btn/btn_sticks.png"));
    EXPECT_EQ(deco->getOpenCategory(), DecorationLayer::kNoCategory);
    EXPECT_EQ(deco->getOpenCategoryButton(), nullptr);
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
    // The one child is the cake-pop ball itself.
    EXPECT_EQ(g_pEatLayer->getChildrenCount(), 1u);
    EXPECT_EQ(g_pDecorationLayer->getChildrenCount(), 0u);
    EXPECT_FALSE(playedEffect("sounds/add.mp3"));
}

// One row for each category that makes toppings; the face and the sticks behave differently and
// have their own tests. Each row gives the layer the topping goes to, its z order and its move
// area relative to the treat.
TEST_F(DecorationLayerTest, PickedToppingsBecomeToolsInTheirLayerBoundedByTheirMoveArea) {
    struct Case {
        int projectType;
        int category;
        bool extra;  // in the extras' layer, else with the treat
        int z;
        Rect grow;  // x, y, width, height added to the stick's or the cone's box
    };
    // In the first row the area starts 370 points left of the stick's box and is 740 wider, so it
    // reaches 370 points past either side. It starts 90 above the box's bottom and is 25 higher,
    // so its top is 90 + 25 = 115 above the box's top. A negative height works the same way: 55 -
    // 35 leaves 20 above the cone for ice-cream candies.
    const Case cases[] = {
        {kProjectCakePop, 0, false, 3, Rect(-370.f, 90.f, 740.f, 25.f)},
        {kProjectCakePop, 1, true, 3, Rect(-370.f, 110.f, 740.f, -10.f)},
        {kProjectIceCream, 0, false, 0, Rect(-250.f, 55.f, 500.f, -35.f)},
        {kProjectIceCream, 1, false, 0, Rect(-250.f, 25.f, 500.f, -30.f)},
        {kProjectIceCream, 2, false, 0, Rect(-250.f, 40.f, 500.f, 8.f)},
        {kProjectIceCream, 3, true, 0, Rect(-250.f, 65.f, 500.f, -55.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "recipe " << c.projectType << " category " << c.category);
        DecorationLayer* deco = show(c.projectType, 1);
        ASSERT_NE(deco, nullptr);
        // Read after show(), since each new stage points the globals at its own layers.
        engine::Layer* layer = c.extra ? g_pDecorationLayer : g_pEatLayer;
        // The treat's own parts are children too, so the edible layer does not start empty; only
        // the difference counts.
        const size_t before = layer->getChildrenCount();
        // Leaves just the sounds of the two picks to be compared below.
        m_harness.audio().clear();
        pick(c.category, 2);
        pick(c.category, 5);
        ASSERT_EQ(layer->getChildrenCount(), before + 2);
        // Later ones on top of the earlier ones.
        ToolSprite* tool = lastTool(layer);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(layer->getChildren().back(), tool);
        EXPECT_TRUE(
            shows(tool, DecorationLayer::itemPicture(deco->getCategoryName(c.category), 5)));
        EXPECT_EQ(tool->getLocalZOrder(), c.z);
        // Toppings start at the same point whatever their category, so two new ones lie on top of
        // each other until they are dragged.
        expectNear(tool->getPosition(), layout(500.f, 320.5f));
        EXPECT_TRUE(tool->isDrag());
        // Without drag-back a topping stays where it is let go instead of returning to its start.
        EXPECT_FALSE(tool->isDragBack());
        EXPECT_TRUE(tool->getRects().empty());
        EXPECT_EQ(tool->getDelegate(), deco);
        // The area is measured from the stick for a cake pop and from the cone, part 0, for an ice
        // cream, not from the ball or the scoop.
        engine::Node* area =
            c.projectType == kProjectCakePop ? deco->getStand() : deco->getTreatPart(0);
        const Rect box = area->getWorldBoundingBox();
        expectNear(tool->getMoveRect(),
                   Rect(box.origin.x + c.grow.origin.x, box.origin.y + c.grow.origin.y,
                        box.size.width + c.grow.size.width, box.size.height + c.grow.size.height));
        // The panel closed itself.
        EXPECT_FALSE(deco->getItemPanel()->isVisible());
        EXPECT_EQ(deco->getOpenCategory(), DecorationLayer::kNoCategory);
        EXPECT_TRUE(shows(buttonPicture(c.category), deco->getButtonPicture(c.category, false)));
        EXPECT_TRUE(game()->getNextBtn()->isVisible());
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"sounds/add.mp3", "sounds/add.mp3"}));
    }
}

// Drops a candy inside its area, then pulls it past each of the four edges in turn. The area
// limits the topping's position, not its picture, so the picture itself may stick out over the
// edge.
TEST_F(DecorationLayerTest, ToppingsStayWhereTheyAreDroppedInsideTheirArea) {
    DecorationLayer* deco = show(kProjectCakePop, 2);
    ASSERT_NE(deco, nullptr);
    pick(0, 1);
    ToolSprite* candy = lastTool(g_pEatLayer);
    ASSERT_NE(candy, nullptr);
    const Rect area = candy->getMoveRect();

    drag(centreOf(candy), layout(400.f, 300.f), 10);
    expectNear(candy->getPosition(), layout(400.f, 300.f));
    // A return to the start would take some time, so the place is checked again half a second
    // later.
    wait(0.5f);
    expectNear(candy->getPosition(), layout(400.f, 300.f));
    // Far outside: held at the edge it crossed.
    drag(centreOf(candy), Point(centreOf(candy).x, 635.f), 40);
    // Each drag changes one axis and starts where the last one ended. The candy stops at the edge
    // while the finger goes on, and one point of tolerance allows for the movement's steps.
    EXPECT_NEAR(candy->getPosition().y, area.getMaxY(), 1.f);
    drag(centreOf(candy), Point(5.f, centreOf(candy).y), 40);
    EXPECT_NEAR(candy->getPosition().x, area.getMinX(), 1.f);
    drag(centreOf(candy), Point(centreOf(candy).x, 5.f), 40);
    EXPECT_NEAR(candy->getPosition().y, area.getMinY(), 1.f);
    drag(centreOf(candy), Point(955.f, centreOf(candy).y), 40);
    EXPECT_NEAR(candy->getPosition().x, area.getMaxX(), 1.f);
    // After all four drags the candy is at the right edge and still within the area's height.
    EXPECT_TRUE(area.containsPoint(candy->getPosition()));
}

// There is one face at most. The first pick creates its tool, and later picks only change that
// tool's picture, so a face the player has moved stays where it was put.
TEST_F(DecorationLayerTest, TheSameFaceTwiceIsOneToolAndAfterResetANewOne) {
    DecorationLayer* deco = show(kProjectCakePop, 4);
    ASSERT_NE(deco, nullptr);
    pick(2, 0);
    ToolSprite* face = deco->getFaceTool();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getTag(), DecorationLayer::kFaceToolTag);
    EXPECT_EQ(face->getParent(), g_pEatLayer);
    EXPECT_EQ(face->getLocalZOrder(), 2);
    expectNear(face->getPosition(), layout(490.5f, 350.5f));
    const Rect box = deco->getStand()->getWorldBoundingBox();
    // The face's area starts 5 points lower than that of the candies but is 5 higher, so both end
    // at the same height: 85 + 30 = 90 + 25 = 115 above the stick's box.
    expectNear(face->getMoveRect(), Rect(box.origin.x - 370.f, box.origin.y + 85.f,
                                         box.size.width + 740.f, box.size.height + 30.f));
    // Moved away from its start, so that a face put back to the start by the next pick would be
    // noticed.
    drag(centreOf(face), layout(470.f, 330.f));
    const Point moved = face->getPosition();

    pick(2, 7);
    pick(2, 7);
    EXPECT_EQ(deco->getFaceTool(), face);
    EXPECT_EQ(toolsIn(g_pEatLayer).size(), 1u);
    EXPECT_TRUE(shows(face, "images/Category/face/face7.png"));
    expectNear(face->getPosition(), moved);

    pressReset();
    answerReset(Dialog::kPositiveButtonTag);
    // The stage must forget the tool together with removing it; otherwise the next face would be
    // set on a sprite that is no longer in the layer.
    EXPECT_EQ(deco->getFaceTool(), nullptr);
    pick(2, 3);
    ASSERT_NE(deco->getFaceTool(), nullptr);
    EXPECT_TRUE(shows(deco->getFaceTool(), "images/Category/face/face3.png"));
    EXPECT_EQ(toolsIn(g_pEatLayer).size(), 1u);
}

// Sticks are the one category that adds no tool: the pick swaps the picture of the existing stand
// and stores the item's number in g_iSticksIndex. The child counts of all three layers therefore
// stay as they were.
TEST_F(DecorationLayerTest, AStickChangesOnlyTheStickAndTheIndex) {
    DecorationLayer* deco = show(kProjectCakePop, 5);
    ASSERT_NE(deco, nullptr);
    engine::Sprite* stick = deco->getStand();
    const Point where = stick->getPosition();
    pick(3, 7);
    EXPECT_EQ(g_iSticksIndex, 7);
    EXPECT_TRUE(shows(stick, "images/Category/sticks/sticks7.png"));
    EXPECT_EQ(g_pBottomLayer->getChildrenCount(), 1u);
    EXPECT_EQ(g_pEatLayer->getChildrenCount(), 1u);
    EXPECT_EQ(g_pDecorationLayer->getChildrenCount(), 0u);
    expectNear(stick->getPosition(), where);
    EXPECT_FALSE(deco->getItemPanel()->isVisible());
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
    // 19 is the last of the 20 sticks, the upper end of the list.
    pick(3, 19);
    EXPECT_EQ(g_iSticksIndex, 19);
    EXPECT_TRUE(shows(stick, "images/Category/sticks/sticks19.png"));
}

// Checks the rule by index first, then the animation on the stage for both recipes.
TEST_F(DecorationLayerTest, FourExtrasSwayForeverAndTheOthersStandStill) {
    EXPECT_TRUE(DecorationLayer::isAnimatedExtra(4));
    EXPECT_TRUE(DecorationLayer::isAnimatedExtra(23));
    EXPECT_TRUE(DecorationLayer::isAnimatedExtra(24));
    EXPECT_TRUE(DecorationLayer::isAnimatedExtra(26));
    // The direct neighbours of the animated numbers and both ends of the list, where an off-by-one
    // would show.
    for (int still : {0, 3, 5, 22, 25, 27, 29}) {
        EXPECT_FALSE(DecorationLayer::isAnimatedExtra(still)) << still;
    }
    for (int recipe : {kProjectCakePop, kProjectIceCream}) {
        SCOPED_TRACE(recipe);
        ASSERT_NE(show(recipe, 0), nullptr);
        // The extras are the second category of a cake pop but the fourth of an ice cream.
        const int extras = recipe == kProjectCakePop ? 1 : 3;
        pick(extras, 26);
        ToolSprite* sway = lastTool(g_pDecorationLayer);
        pick(extras, 5);
        ToolSprite* still = lastTool(g_pDecorationLayer);
        ASSERT_NE(sway, nullptr);
        ASSERT_NE(still, nullptr);
        EXPECT_NE(sway->getActionByTag(DecorationLayer::kExtraAnimationActionTag), nullptr);
        EXPECT_EQ(still->getActionByTag(DecorationLayer::kExtraAnimationActionTag), nullptr);
        // Two pictures, 0.2 s each, again and again.
        for (int round = 0; round < 3; ++round) {
            // One round is 0.4 s. Looking at 0.1 s and 0.3 s hits the middle of each picture's
            // time, which leaves about 0.1 s of room for the frames spent on picking the second
            // extra.
            wait(0.1f);
            EXPECT_TRUE(shows(sway, "images/Category/extras/extras26.png"));
            wait(0.2f);
            EXPECT_TRUE(shows(sway, "images/Category/extras/extras26_1.png"));
            wait(0.1f);
        }
        EXPECT_TRUE(shows(still, "images/Category/extras/extras5.png"));
    }
}

// Each touch raises a topping's z order by one; it does not jump to the front. The second candy
// goes 3, 4, 5 with its two touches, while the first gets to 4 and so remains behind it.
TEST_F(DecorationLayerTest, ATouchedToppingComesUpButTheFaceKeepsItsPlace) {
    DecorationLayer* deco = show(kProjectCakePop, 0);
    ASSERT_NE(deco, nullptr);
    pick(0, 0);
    ToolSprite* first = lastTool(g_pEatLayer);
    pick(0, 1);
    ToolSprite* second = lastTool(g_pEatLayer);
    pick(2, 0);
    ToolSprite* face = deco->getFaceTool();
    // Both candies lie on the start point; the later one is in front and takes the touch.
    tap(centreOf(second));
    EXPECT_EQ(second->getLocalZOrder(), 4);
    EXPECT_EQ(first->getLocalZOrder(), 3);
    // Moves the second candy aside, so that the next tap reaches the first one beneath.
    drag(centreOf(second), layout(380.f, 300.f));
    EXPECT_EQ(second->getLocalZOrder(), 5);
    tap(centreOf(first));
    EXPECT_EQ(first->getLocalZOrder(), 4);
    drag(centreOf(face), layout(600.f, 280.f));
    // The face is excluded from raising: it stays at 2, below the candies, which start at 3.
    EXPECT_EQ(face->getLocalZOrder(), 2);
}

// Two things are checked for each recipe: the question itself, with its wording and its hold on
// the input, and that the answer no leaves the toppings as they were.
TEST_F(DecorationLayerTest, ResetAsksAndNoChangesNothing) {
    for (int recipe : {kProjectCakePop, kProjectIceCream}) {
        SCOPED_TRACE(recipe);
        DecorationLayer* deco = show(recipe, 2);
        ASSERT_NE(deco, nullptr);
        pick(0, 4);
        pick(1, 6);
        const size_t edible = g_pEatLayer->getChildrenCount();
        const size_t extras = g_pDecorationLayer->getChildrenCount();

        pressReset();
        Dialog* dialog = resetDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getUserData(), reinterpret_cast<void*>(102));
        EXPECT_EQ(dialog->getButtons(), kDialogTwoButtons);
        EXPECT_EQ(dialog->getLocalZOrder(), 9999);
        // The stage itself receives the answer, not the game layer.
        EXPECT_EQ(dialog->getCallback(), deco);
        expectNear(dialog->getPosition(), Point(0.f, 0.f));
        const char* question = recipe == kProjectCakePop
                                   ? "Are you sure you want to reset your Cake Pop?"
                                   : "Are you sure you want to reset your Ice Cream?";
        ASSERT_NE(dialog->getContentLabel(), nullptr);
        EXPECT_EQ(dialog->getContentLabel()->getString(), question);
        // The back key is switched off while the question is open, so a second question cannot
        // come up over it. Either answer has to switch it on again; with one of them forgotten,
        // the key would stay dead for the rest of the game.
        EXPECT_FALSE(game()->isKeypadEnabled());
        // The question covers the stage: the bar takes no tap meanwhile.
        openCategory(0);
        EXPECT_FALSE(deco->getItemPanel()->isVisible());

        answerReset(Dialog::kNegativeButtonTag);
        EXPECT_EQ(resetDialog(), nullptr);
        EXPECT_TRUE(game()->isKeypadEnabled());
        EXPECT_EQ(g_pEatLayer->getChildrenCount(), edible);
        EXPECT_EQ(g_pDecorationLayer->getChildrenCount(), extras);
        EXPECT_FALSE(playedEffect("sounds/reset.mp3"));
    }
}

// Reset clears the toppings but does not rebuild the treat: the very same sprites must remain,
// with the flavour they had. It runs once with no category open and once with one open, because
// closing the category is a separate part of the work.
TEST_F(DecorationLayerTest, ResetYesKeepsTheFlavourAndTakesEveryToppingAndTheStickBack) {
    DecorationLayer* deco = show(kProjectCakePop, 1);
    ASSERT_NE(deco, nullptr);
    // Kept so that the check after the reset compares the sprite itself; a newly made ball with
    // the same picture would not pass.
    engine::Sprite* ball = deco->getTreatPart(0);
    pick(0, 4);
    pick(1, 4);
    pick(2, 9);
    pick(3, 12);
    ASSERT_EQ(g_iSticksIndex, 12);
    // Reset with no category open leaves the bar as it is.
    pressReset();
    answerReset(Dialog::kPositiveButtonTag);
    EXPECT_TRUE(playedEffect("sounds/reset.mp3"));
    EXPECT_TRUE(game()->isKeypadEnabled());
    // Both the index and the stand's picture go back; if only one did, the stored number and the
    // stick on screen would disagree.
    EXPECT_EQ(g_iSticksIndex, 0);
    EXPECT_TRUE(shows(deco->getStand(), "images/cakePop/Ingredients/sticks0.png"));
    ASSERT_EQ(g_pEatLayer->getChildrenCount(), 1u);
    EXPECT_EQ(g_pEatLayer->getChildren()[0], ball);
    EXPECT_EQ(deco->getTreatPart(0), ball);
    EXPECT_TRUE(shows(ball, "images/cakePop/Ingredients/qiaokelixue21.png"));
    EXPECT_EQ(g_pDecorationLayer->getChildrenCount(), 0u);
    EXPECT_EQ(g_pBottomLayer->getChildrenCount(), 1u);
    EXPECT_FALSE(deco->getItemPanel()->isVisible());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(shows(buttonPicture(i), listItemType[i]));
    }
    EXPECT_TRUE(game()->getNextBtn()->isVisible());

    // The ice cream keeps its cone and scoop, cone first.
    DecorationLayer* ice = show(kProjectIceCream, 6);
    ASSERT_NE(ice, nullptr);
    pick(0, 1);
    pick(1, 2);
    pick(2, 3);
    // Extra 24 is an animated one, so the reset also has to remove a tool whose action is still
    // running.
    pick(3, 24);
    // Reset with a category open closes it and shows next.
    openCategory(2);
    // Makes sure next is hidden first; otherwise its being visible after the reset would prove
    // nothing.
    ASSERT_FALSE(game()->getNextBtn()->isVisible());
    pressReset();
    answerReset(Dialog::kPositiveButtonTag);
    ASSERT_EQ(g_pEatLayer->getChildrenCount(), 2u);
    // Taking the toppings out must not change the order of the cone and the scoop, or the cone
    // would cover the scoop.
    EXPECT_EQ(g_pEatLayer->getChildren()[0], ice->getTreatPart(0));
    EXPECT_EQ(g_pEatLayer->getChildren()[1], ice->getTreatPart(1));
    EXPECT_TRUE(shows(ice->getTreatPart(1), "images/iceCream/decoration/mint.png"));
    EXPECT_EQ(g_pDecorationLayer->getChildrenCount(), 0u);
    EXPECT_FALSE(ice->getItemPanel()->isVisible());
    EXPECT_EQ(ice->getOpenCategory(), DecorationLayer::kNoCategory);
    EXPECT_TRUE(shows(buttonPicture(2), "images/ui/btn/btn_fruits.png"));
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
}

// The eating scene lies on top of the cooking scene, and the stage below it survives. The extras
// layer, however, is lent: it moves to the eating layer and has to come back with its old parent,
// z order, unlocked tools and animation.
TEST_F(DecorationLayerTest, EatingAndBackKeepsEveryToppingInPlaceAndUnlocked) {
    DecorationLayer* deco = show(kProjectCakePop, 3);
    ASSERT_NE(deco, nullptr);
    pick(0, 2);
    ToolSprite* candy = lastTool(g_pEatLayer);
    drag(centreOf(candy), layout(420.f, 280.f));
    pick(1, 23);
    ToolSprite* sway = lastTool(g_pDecorationLayer);
    pick(2, 5);
    pick(3, 4);
    // Taken after the drag, so a topping put back to its starting point on return would be caught.
    const Point candyAt = candy->getPosition();

    pressNext();
    wait(SceneManager::kFadeSeconds + 0.1f);
    ASSERT_NE(dynamic_cast<EatScene*>(running()), nullptr);
    // The eating stage shows the extras and locks every topping.
    EatLayer* eating = layerOf<EatLayer>();
    ASSERT_NE(eating, nullptr);
    // The layer is moved, not copied, so it is missing from the decoration stage for as long as
    // eating lasts.
    EXPECT_EQ(g_pDecorationLayer->getParent(), eating->getContentLayer());
    for (engine::Node* layer : {static_cast<engine::Node*>(g_pEatLayer),
                                static_cast<engine::Node*>(g_pDecorationLayer)}) {
        for (ToolSprite* tool : toolsIn(layer)) {
            EXPECT_TRUE(tool->isEventCancelled());
        }
    }

    tapNode(eating->getBackBtn());
    frames(2);
    ASSERT_NE(game(), nullptr);
    // The same object as before, not a stage built again from the recipe.
    ASSERT_EQ(game()->getDecoration(), deco);
    EXPECT_TRUE(game()->isDecorationShowing());
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
    EXPECT_EQ(g_pDecorationLayer->getParent(), deco->getContentLayer());
    EXPECT_EQ(g_pDecorationLayer->getLocalZOrder(), 10);
    // The candy and the face; the stick adds no tool, and the one extra is in the other layer.
    EXPECT_EQ(toolsIn(g_pEatLayer).size(), 2u);
    EXPECT_EQ(toolsIn(g_pDecorationLayer).size(), 1u);
    for (engine::Node* layer : {static_cast<engine::Node*>(g_pEatLayer),
                                static_cast<engine::Node*>(g_pDecorationLayer)}) {
        for (ToolSprite* tool : toolsIn(layer)) {
            // The lock set for eating has to be taken off each tool again, or the player could not
            // go on decorating.
            EXPECT_FALSE(tool->isEventCancelled());
        }
    }
    expectNear(candy->getPosition(), candyAt);
    EXPECT_EQ(g_iSticksIndex, 4);
    EXPECT_NE(sway->getActionByTag(DecorationLayer::kExtraAnimationActionTag), nullptr);
    // And decorating goes on.
    drag(centreOf(candy), layout(560.f, 300.f));
    expectNear(candy->getPosition(), layout(560.f, 300.f));
}

// Covers the harder case of the return: removing a node with cleanup ends the actions in its
// subtree, so the swaying is gone for good unless the stage starts it again.
TEST_F(DecorationLayerTest, ExtrasTakenWithCleanUpSwayAgainOnReturn) {
    DecorationLayer* deco = show(kProjectIceCream, 0);
    ASSERT_NE(deco, nullptr);
    pick(3, 4);
    ToolSprite* sway = lastTool(g_pDecorationLayer);
    engine::RefPtr<engine::Node> holder(engine::Node::create());
    // The parent's reference ends with the removal, so this one keeps the layer alive until the
    // holder has taken it.
    engine::RefPtr<engine::Layer> extras(g_pDecorationLayer);
    extras->removeFromParentAndCleanup(true);
    // Confirms that the cleanup did stop the animation; otherwise the last check would pass
    // without any restart.
    ASSERT_EQ(sway->getActionByTag(DecorationLayer::kExtraAnimationActionTag), nullptr);
    holder->addChild(extras.get());
    // Back on the stage, as after the eating scene.
    deco->onExit();
    // Entering takes the extras layer back from whatever parent it has at the time, here the
    // holder, and sets the animated extras swaying again.
    deco->onEnter();
    EXPECT_EQ(extras->getParent(), deco->getContentLayer());
    EXPECT_NE(sway->getActionByTag(DecorationLayer::kExtraAnimationActionTag), nullptr);
}

// Checks for leaks by counting: the tools in the scene before leaving must equal the "~ToolSprite"
// lines logged afterwards.
TEST_F(DecorationLayerTest, StartingOverFreesTheStageItsToolsAndTheSharedLayers) {
    for (int recipe : {kProjectCakePop, kProjectIceCream}) {
        SCOPED_TRACE(recipe);
        DecorationLayer* deco = show(recipe, 0);
        ASSERT_NE(deco, nullptr);
        // Twelve picks go round the four categories three times, and the highest item, 11, exists
        // even in the shortest list. For a cake pop they give 3 candies, 3 extras and 1 face, as
        // faces share a tool and sticks make none; the rest of the count comes from other tools in
        // the scene.
        for (int i = 0; i < 12; ++i) {
            pick(i % 4, i);
        }
        const int tools = countTools(running());
        ASSERT_GT(tools, 8);
        // Tools destroyed earlier, such as those of the previous recipe, must not be counted.
        m_harness.log().clear();
        m_harness.pressBack();
        frames();
        Dialog* question = game()->getBackDialog();
        ASSERT_NE(question, nullptr);
        tapNode(question->getMenu()->getChildByTag(Dialog::kPositiveButtonTag));
        wait(0.5f);
        EXPECT_EQ(game(), nullptr);
        // The globals do not keep the layers alive, so they have to be null once the stage is
        // gone; a pointer left over would lead to freed memory in the next game.
        EXPECT_EQ(g_pEatLayer, nullptr);
        EXPECT_EQ(g_pDecorationLayer, nullptr);
        EXPECT_EQ(g_pBottomLayer, nullptr);
        // Fewer lines than tools would mean that something still holds a reference to part of the
        // stage.
        EXPECT_EQ(static_cast<int>(m_harness.log().count("~ToolSprite")), tools);
    }
}

// Here two scenes have to go at once, and the shared layers are divided between them: the extras
// hang in the eating scene. They must be freed once, whichever scene goes first.
TEST_F(DecorationLayerTest, StartingOverFromTheEatingStageFreesBothScenesAndTheSharedLayers) {
    DecorationLayer* deco = show(kProjectCakePop, 2);
    ASSERT_NE(deco, nullptr);
    for (int i = 0; i < 8; ++i) {
        pick(i % 4, i + 3);
    }
    pressNext();
    wait(SceneManager::kFadeSeconds + 0.5f);
    EatLayer* eating = layerOf<EatLayer>();
    ASSERT_NE(eating, nullptr);
    const auto& stack = engine::Director::getInstance()->getSceneStack();
    int tools = 0;
    // Counts over the whole stack, because the cooking scene is not the running one but still owns
    // its tools.
    for (const auto& scene : stack) {
        tools += countTools(scene.get());
    }
    ASSERT_GT(tools, 8);
    m_harness.log().clear();
    tapNode(eating->getHomeBtn());
    wait(0.5f);
    Dialog* question = eating->getDialog();
    ASSERT_NE(question, nullptr);
    tapNode(question->getMenu()->getChildByTag(Dialog::kPositiveButtonTag));
    wait(0.5f);
    // Only the home scene remains; neither the eating scene nor the cooking scene below it is left
    // on the stack.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(layerOf<EatLayer>(), nullptr);
    EXPECT_EQ(g_pEatLayer, nullptr);
    EXPECT_EQ(g_pDecorationLayer, nullptr);
    EXPECT_EQ(g_pBottomLayer, nullptr);
    EXPECT_EQ(static_cast<int>(m_harness.log().count("~ToolSprite")), tools);
}

// The values sit on both sides of each limit: up to and including 40 points of side offset the
// scale is 1, above 40 and below 80 it is 0.95, and from 80 on it is 0.9, however wide the screen
// gets.
TEST(DecorationLayerScaleTest, TheIceCreamIsSmallerOnWideScreens) {
    const struct {
        float offsetX;
        float scale;
    } cases[] = {
        {0.f, 1.f}, {40.f, 1.f}, {40.5f, 0.95f}, {79.9f, 0.95f}, {80.f, 0.9f}, {300.f, 0.9f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(DecorationLayer::iceCreamScale(c.offsetX), c.scale) << c.offsetX;
    }
}

// 1920 x 1080 lays the design out 1137.8 x 640: 88.9 points each side.
class WideDecorationLayerTest : public DecorationLayerTest {
protected:
    WideDecorationLayerTest() : DecorationLayerTest(Size(1920.f, 1080.f)) {}
};

TEST_F(WideDecorationLayerTest, TheIceCreamIsDrawnAtNineTenths) {
    // The expected 0.9 holds only from 80 points of offset on, so the frame is checked before the
    // scale.
    ASSERT_GE(AdapterScreen::getInstance()->getOffset().x, 80.f);
    DecorationLayer* ice = show(kProjectIceCream, 3);
    ASSERT_NE(ice, nullptr);
    EXPECT_FLOAT_EQ(ice->getTreatPart(0)->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(ice->getTreatPart(1)->getScale(), 0.9f);
    // The bar stays centred at the top, the reset button in the corner.
    const Rect bar = ice->getCategoryBar()->getWorldBoundingBox();
    // The design centre of 480 lies at 480 + 88.9 = 568.9 on this screen.
    EXPECT_NEAR(bar.getMidX(), layout(480.f, 0.f).x, kTolerance);
    EXPECT_NEAR(ice->getResetButton()->getWorldBoundingBox().getMaxX(),
                engine::Director::getInstance()->getVisibleSize().width - 10.f, kTolerance);
    // A cake pop is not scaled.
    DecorationLayer* cakePop = show(kProjectCakePop, 3);
    ASSERT_NE(cakePop, nullptr);
    // The same side offset applies, so this shows that the scale depends on the recipe as well as
    // on the screen.
    EXPECT_FLOAT_EQ(cakePop->getTreatPart(0)->getScale(), 1.f);
}

// 960 x 800 lays the design out 960 x 800: 80 points above and below.
class TallDecorationLayerTest : public DecorationLayerTest {
protected:
    TallDecorationLayerTest() : DecorationLayerTest(Size(960.f, 800.f)) {}
};

// The two recipes use the additional height differently. A cake pop's area grows at the bottom and
// at the top, while an ice cream's grows upwards only.
TEST_F(TallDecorationLayerTest, MoveAreasGrowByTwiceTheVerticalOffset) {
    const float oy = AdapterScreen::getInstance()->getOffset().y;
    // (800 - 640) / 2 = 80; the example values below depend on it.
    ASSERT_NEAR(oy, 80.f, kTolerance);
    DecorationLayer* deco = show(kProjectCakePop, 0);
    ASSERT_NE(deco, nullptr);
    const Rect stick = deco->getStand()->getWorldBoundingBox();
    pick(0, 3);
    // With an offset of 80 the area starts 90 - 80 = 10 above the bottom of the stick's box and is
    // 160 + 25 = 185 higher than the box. Its top is thus 195 above the box's top, 80 more than
    // the 115 without an offset.
    expectNear(lastTool(g_pEatLayer)->getMoveRect(),
               Rect(stick.origin.x - 370.f, stick.origin.y + 90.f - oy, stick.size.width + 740.f,
                    stick.size.height + 2.f * oy + 25.f));
    pick(2, 3);
    expectNear(deco->getFaceTool()->getMoveRect(),
               Rect(stick.origin.x - 370.f, stick.origin.y + 85.f - oy, stick.size.width + 740.f,
                    stick.size.height + 2.f * oy + 30.f));

    DecorationLayer* ice = show(kProjectIceCream, 0);
    ASSERT_NE(ice, nullptr);
    const Rect cone = ice->getTreatPart(0)->getWorldBoundingBox();
    // The cone stands on the bottom edge.
    EXPECT_NEAR(ice->getTreatPart(0)->getPosition().y, 259.5f, kTolerance);
    pick(2, 3);
    // The lower edge stays 40 above the bottom of the cone's box, with no offset taken off,
    // because the cone is not lifted either. The height grows by 160 + 8 = 168, so the top is 208
    // above the box's top instead of 48.
    expectNear(lastTool(g_pEatLayer)->getMoveRect(),
               Rect(cone.origin.x - 250.f, cone.origin.y + 40.f, cone.size.width + 500.f,
                    cone.size.height + 2.f * oy + 8.f));
    // A fruit dragged up to the top of the screen stops at the grown area's edge.
    ToolSprite* fruit = lastTool(g_pEatLayer);
    // The target is 5 points below the top of the 800-point screen, beyond the area's upper edge.
    drag(centreOf(fruit), Point(480.f, 795.f), 40);
    EXPECT_NEAR(fruit->getPosition().y, fruit->getMoveRect().getMaxY(), 1.f);
}

}  // namespace
