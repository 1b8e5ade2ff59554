// The tray step: its entrances on the layout, the spoon's two targets, loading and filling in the
// fixed order, the spoon's way home after every release, and the hand-over of the oven step only
// once the spoon is home after the fourth portion.
#include <string>

#include "CakePopBakeFixture.h"
#include "Classes/GameData.h"
#include "engine/base/RefPtr.h"

namespace {

constexpr int kFlavour = 3;  // strawberry: its own picture numbers in the tables

class CakePopStep02Test : public CakePopBakeFixture {};

// A 19.5:9 phone: the layout sits 213 points in from the left.
class CakePopStep02WideTest : public CakePopBakeFixture {
protected:
    CakePopStep02WideTest() : CakePopBakeFixture(engine::Size(2340.f, 1080.f)) {}
};

void expectAt(engine::Node* node, const engine::Point& at) {
    EXPECT_NEAR(node->getPosition().x, at.x, 0.01f);
    EXPECT_NEAR(node->getPosition().y, at.y, 0.01f);
}

TEST_F(CakePopStep02Test, EverythingArrivesWhereTheLayoutSaysAndTheSpoonComesAfterTheBowl) {
    CakePopStep02* step = showStep(CakePopStep02::create(startGame(), kFlavour));
    ASSERT_NE(step, nullptr);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    ToolSprite* spoon = step->getSpoon();
    ASSERT_NE(spoon, nullptr);
    EXPECT_GE(spoon->getWorldBoundingBox().getMinX(), width);
    EXPECT_TRUE(spoon->isEventCancelled());
    EXPECT_TRUE(shows(spoon, CakePopStep02::kEmptySpoonPicture));
    EXPECT_TRUE(shows(step->getBowlBatter(), flavorImage[kFlavour]));
    for (int i = 0; i < CakePopStep02::kPortionCount; ++i) {
        engine::Sprite* portion = step->getPortion(i);
        ASSERT_NE(portion, nullptr);
        EXPECT_FALSE(portion->isVisible());
        EXPECT_EQ(portion->getLocalZOrder(), CakePopStep02::kPortionZOrder);
        EXPECT_TRUE(shows(portion, "images/cakePop/Ingredients/caomei33.png"));
    }
    expectAt(step->getPortion(2), layout(355.5f, 274.f));

    wait(1.2f + kSlack);
    expectAt(step->getTray(), layout(290.f, 323.5f));
    expectAt(step->getBowlBatter(), layout(700.f, 275.f));
    // The bowl is there, the spoon on its way, still deaf.
    EXPECT_TRUE(spoon->isEventCancelled());
    EXPECT_LT(spoon->getPosition().x, width + spoon->getContentSize().width / 2.f);

    wait(1.2f);
    expectAt(spoon, layout(780.f, 440.f));
    EXPECT_FALSE(spoon->isEventCancelled());
    expectAt(spoon, spoon->getOriginalPoint());
    ASSERT_EQ(spoon->getRects().size(), 2u);
    EXPECT_EQ(spoon->getRects()[CakePopStep02::kTrayTarget],
              step->getTray()->getWorldBoundingBox());
    EXPECT_EQ(spoon->getRects()[CakePopStep02::kBowlTarget],
              step->getBowlBatter()->getWorldBoundingBox());
    EXPECT_EQ(spoon->getLocalZOrder(), CakePopStep02::kSpoonZOrder);
}

TEST_F(CakePopStep02WideTest, OnAWideScreenTheLayoutIsCentredAndTheEntrancesStartOffScreen) {
    CakePopStep02* step = showStep(CakePopStep02::create(startGame(), 0));
    ASSERT_NE(step, nullptr);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    EXPECT_GT(width, 960.f);
    // Off to the right of the whole screen, not only of the layout.
    EXPECT_GE(step->getBowlBatter()->getWorldBoundingBox().getMinX(), width);
    wait(kSpoonReady + kSlack);
    expectAt(step->getTray(), layout(290.f, 323.5f));
    expectAt(step->getSpoon(), layout(780.f, 440.f));
    EXPECT_NEAR(step->getTray()->getPosition().x, 290.f + (width - 960.f) / 2.f, 0.01f);
}

TEST_F(CakePopStep02Test, SpoonfulsFillThePortionsInOrderAndTheBatterShrinksToFourFifths) {
    CakePopStep02* step = showStep(CakePopStep02::create(startGame(), kFlavour));
    ASSERT_NE(step, nullptr);
    wait(kSpoonReady + kSlack);
    ToolSprite* spoon = step->getSpoon();
    const engine::Point home = spoon->getPosition();
    const float scales[] = {0.95f, 0.90f, 0.85f, 0.80f};
    // Wherever on the tray the spoon is released, the next portion in order is filled.
    const engine::Rect tray = step->getTray()->getWorldBoundingBox();
    const engine::Point trayPoints[] = {{tray.getMaxX() - 5.f, tray.getMaxY() - 5.f},
                                        {tray.getMinX(), tray.getMinY()},
                                        {tray.getMidX(), tray.getMidY()},
                                        {tray.getMinX() + 10.f, tray.getMaxY()}};
    for (int i = 0; i < CakePopStep02::kPortionCount; ++i) {
        SCOPED_TRACE(i);
        spoonTo(step, bowlPoint(step));
        EXPECT_TRUE(step->isSpoonLoaded());
        EXPECT_TRUE(shows(spoon, ::spoon[kFlavour]));
        EXPECT_FLOAT_EQ(step->getBowlBatter()->getScale(), scales[i]);
        expectAt(spoon, home);

        spoonTo(step, trayPoints[i]);
        EXPECT_FALSE(step->isSpoonLoaded());
        EXPECT_TRUE(shows(spoon, CakePopStep02::kEmptySpoonPicture));
        EXPECT_EQ(step->getPortionsPlaced(), i + 1);
        for (int p = 0; p < CakePopStep02::kPortionCount; ++p) {
            EXPECT_EQ(step->getPortion(p)->isVisible(), p <= i) << "portion " << p;
        }
        EXPECT_EQ(count("sounds/add.mp3"), i + 1);
    }
    // The batter left stays in the bowl.
    EXPECT_TRUE(step->getBowlBatter()->isVisible());
    EXPECT_FLOAT_EQ(step->getBowlBatter()->getScale(), 0.80f);
    EXPECT_EQ(m_harness.log().count("index===============:1"), 4u);
    EXPECT_EQ(m_harness.log().count("index===============:0"), 4u);
}

TEST_F(CakePopStep02Test, ALoadedSpoonDippedAgainAndAnEmptySpoonOverTheTrayChangeNothing) {
    CakePopStep02* step = showStep(CakePopStep02::create(startGame(), kFlavour));
    ASSERT_NE(step, nullptr);
    wait(kSpoonReady + kSlack);
    ToolSprite* spoon = step->getSpoon();

    spoonTo(step, trayPoint(step));
    EXPECT_EQ(step->getPortionsPlaced(), 0);
    EXPECT_FALSE(step->getPortion(0)->isVisible());
    EXPECT_FALSE(playedEffect("sounds/add.mp3"));

    spoonTo(step, bowlPoint(step));
    spoonTo(step, trayPoint(step));
    spoonTo(step, bowlPoint(step));
    ASSERT_FLOAT_EQ(step->getBowlBatter()->getScale(), 0.90f);
    spoonTo(step, bowlPoint(step));
    EXPECT_TRUE(step->isSpoonLoaded());
    EXPECT_TRUE(shows(spoon, ::spoon[kFlavour]));
    EXPECT_FLOAT_EQ(step->getBowlBatter()->getScale(), 0.90f);
    EXPECT_EQ(step->getPortionsPlaced(), 1);

    // Released away from both targets: home again, still loaded, nothing placed.
    const engine::Point home = spoon->getPosition();
    spoonTo(step, layout(480.f, 600.f));
    EXPECT_EQ(spoon->getPosition(), home);
    EXPECT_TRUE(step->isSpoonLoaded());
    EXPECT_EQ(step->getPortionsPlaced(), 1);
}

TEST_F(CakePopStep02Test, BeforeItArrivesAndWhileItGlidesHomeTheSpoonTakesNoTouch) {
    CakePopStep02* step = showStep(CakePopStep02::create(startGame(), kFlavour));
    ASSERT_NE(step, nullptr);
    wait(1.2f + 0.6f);
    // On its way in: a drag from where it is now does not take it along.
    ToolSprite* spoon = step->getSpoon();
    dragNode(spoon, bowlPoint(step));
    EXPECT_FALSE(step->isSpoonLoaded());
    wait(kSpoonReady);

    // Released over the bowl, then pressed and dragged half-way home: the glide goes on.
    drag(centreOf(spoon), bowlPoint(step));
    EXPECT_TRUE(step->isSpoonLoaded());
    frames(3);
    const engine::Point midway = centreOf(spoon);
    drag(midway, midway + engine::Point(-200.f, -200.f), 2);
    wait(kGlideHome);
    EXPECT_EQ(spoon->getPosition(), spoon->getOriginalPoint());
    EXPECT_EQ(spoon->getLocalZOrder(), CakePopStep02::kSpoonZOrder);
}

TEST_F(CakePopStep02Test, TheFourthPortionEndsTheStepOnlyOnceTheSpoonIsHome) {
    GameLayer* game = startGame();
    CakePopStep02* step = showStep(CakePopStep02::create(game, kFlavour));
    ASSERT_NE(step, nullptr);
    wait(kSpoonReady + kSlack);
    ToolSprite* spoon = step->getSpoon();
    for (int i = 0; i < CakePopStep02::kPortionCount - 1; ++i) {
        spoonTo(step, bowlPoint(step));
        spoonTo(step, trayPoint(step));
    }
    spoonTo(step, bowlPoint(step));

    // Raised above everything while held, then released over the tray.
    const engine::RefPtr<ToolSprite> held(spoon);
    const engine::Point from = centreOf(spoon);
    const engine::Point to = trayPoint(step);
    press(from);
    EXPECT_EQ(spoon->getLocalZOrder(), CakePopStep02::kSpoonZOrder + kToolSpriteHeldZOrderRaise);
    for (int i = 1; i <= 8; ++i) {
        moveTo(from + (to - from) * (i / 8.f));
    }
    release(to);
    EXPECT_EQ(step->getPortionsPlaced(), 4);
    // Still gliding home: nothing is handed over, and the spoon cannot be taken again.
    EXPECT_EQ(game->getPreparedStep(), nullptr);
    EXPECT_TRUE(spoon->isEventCancelled());
    wait(kGlideHome + kSlack);
    const float homeX = spoon->getOriginalPoint().x;
    EXPECT_EQ(spoon->getLocalZOrder(), CakePopStep02::kSpoonZOrder);
    EXPECT_TRUE(spoon->isEventCancelled());
    dragNode(spoon, bowlPoint(step));
    EXPECT_FALSE(step->isSpoonLoaded());

    // 0.2 s, then 0.5 s out to the right by half the screen, then the hand-over.
    wait(0.4f);
    EXPECT_GT(spoon->getPosition().x, homeX);
    EXPECT_EQ(spoon->getParent(), step->getContentLayer());
    EXPECT_EQ(game->getPreparedStep(), nullptr);
    EXPECT_FALSE(game->getNextBtn()->isVisible());
    wait(0.1f + kSlack);
    EXPECT_EQ(step->getSpoon(), nullptr);
    EXPECT_EQ(spoon->getParent(), nullptr);
    EXPECT_NEAR(spoon->getPosition().x,
                homeX + engine::Director::getInstance()->getVisibleSize().width / 2.f, 0.01f);

    auto* oven = prepared<CakePopStep03>();
    ASSERT_NE(oven, nullptr);
    EXPECT_EQ(oven->getFlavour(), kFlavour);
    EXPECT_TRUE(game->getNextBtn()->isVisible());
    // The tray step stays on screen with its work done until next is pressed.
    EXPECT_TRUE(step->isVisible());
    pressNext();
    EXPECT_EQ(game->getCurrentStep(), oven);
    EXPECT_FALSE(step->isVisible());
}

TEST_F(CakePopStep02Test, AFlavourTheTablesDoNotHaveMakesNoStep) {
    for (int flavour : {-1, kCakePopFlavorCount}) {
        EXPECT_EQ(CakePopStep02::create(startGame(), flavour), nullptr);
        EXPECT_TRUE(m_harness.log().contains("CakePopStep02: no cake-pop flavour " +
                                             std::to_string(flavour)));
    }
}

}  // namespace
