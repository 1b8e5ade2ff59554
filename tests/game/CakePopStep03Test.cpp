// The oven step: the arrival, the button and the door each answering once and only after their
// hint, the baking with its turning hands and sound, the timer's farewell, the oven ending in the
// middle of the visible area on any screen, and the door that opens and stays open before the
// plating step is handed over.
#include <string>

#include "CakePopBakeFixture.h"
#include "Classes/GameData.h"
#include "engine/base/RefPtr.h"

namespace {

constexpr int kFlavour = 5;  // chocolate

class CakePopStep03Test : public CakePopBakeFixture {
protected:
    void expectAt(engine::Node* node, const engine::Point& at) {
        EXPECT_NEAR(node->getPosition().x, at.x, 0.01f);
        EXPECT_NEAR(node->getPosition().y, at.y, 0.01f);
    }
    float visibleWidth() const { return engine::Director::getInstance()->getVisibleSize().width; }
};

TEST_F(CakePopStep03Test, TheOvenAndTimerArriveWithTheCakeBallsBehindTheClosedDoor) {
    // As built, before it is on the stage.
    const engine::RefPtr<CakePopStep03> made(CakePopStep03::create(startGame(), kFlavour));
    CakePopStep03* step = made.get();
    ASSERT_NE(step, nullptr);
    engine::Sprite* oven = step->getOven();
    ToolSprite* door = step->getDoor();
    engine::Sprite* timer = step->getTimer();
    EXPECT_EQ(oven->getLocalZOrder(), CakePopStep03::kOvenZOrder);
    EXPECT_EQ(door->getLocalZOrder(), CakePopStep03::kDoorZOrder);
    EXPECT_EQ(door->getTag(), CakePopStep03::kDoorTag);
    EXPECT_TRUE(shows(door, CakePopStep03::kClosedDoorPicture));
    EXPECT_LE(oven->getWorldBoundingBox().getMaxX(), 0.f);
    // Just above the top edge.
    EXPECT_NEAR(timer->getWorldBoundingBox().getMinY(),
                engine::Director::getInstance()->getVisibleSize().height, 0.01f);
    // The cake balls inside the oven, under the door.
    ASSERT_EQ(oven->getChildrenCount(), 1u);
    auto* contents = dynamic_cast<engine::Sprite*>(oven->getChildren().front());
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(shows(contents, finishedSuger[kFlavour]));
    expectAt(contents, engine::Point(oven->getContentSize().width / 2.f, 118.f));
    ToolSprite* button = step->getButton();
    EXPECT_EQ(button->getParent(), door);
    EXPECT_EQ(button->getTag(), CakePopStep03::kButtonTag);
    expectAt(button, engine::Point(door->getContentSize().width / 2.f - 1.5f, 128.f));
    // The hands turn about the dial's middle: the long one stands on its foot there.
    expectAt(step->getLongHand(), engine::Point(47.1f, 50.f));
    EXPECT_NEAR(step->getLongHand()->getWorldBoundingBox().getMidX(),
                timer->getWorldBoundingBox().getMinX() + 50.1f, 0.01f);
    EXPECT_FALSE(step->getHandHint()->isVisible());

    showStep(step);
    wait(0.8f + kSlack);
    expectAt(oven, layout(358.f, 335.f));
    expectAt(door, layout(358.f, 335.f));
    wait(1.f);
    expectAt(timer, layout(750.5f, 278.f));
}

TEST_F(CakePopStep03Test, TheButtonAnswersOnceAndOnlyAfterItsHint) {
    CakePopStep03* step = showStep(CakePopStep03::create(startGame(), kFlavour));
    ASSERT_NE(step, nullptr);
    ToolSprite* button = step->getButton();

    // Before the hint and during it: nothing.
    wait(1.f);
    tapNode(button);
    EXPECT_FALSE(step->isBaking());
    wait(1.f);
    expectAt(step->getHandHint(), layout(365.f, 220.f));
    tapNode(button);
    EXPECT_FALSE(step->isBaking());
    EXPECT_FALSE(playedEffect("sounds/timer.mp3"));
    wait(kButtonReady - 2.f - 4.f / 60.f + kSlack);
    EXPECT_FALSE(step->getHandHint()->isVisible());
    EXPECT_FALSE(button->isEventCancelled());

    // Two fingers on the button, lifted one after the other: one baking.
    press(centreOf(button), 0);
    press(centreOf(button), 1);
    release(centreOf(button), 0);
    release(centreOf(button), 1);
    EXPECT_TRUE(step->isBaking());
    EXPECT_TRUE(shows(button, CakePopStep03::kButtonPressedPicture));
    EXPECT_EQ(count("sounds/timer.mp3"), 1);
    tapNode(button);
    EXPECT_EQ(count("sounds/timer.mp3"), 1);

    wait(1.5f);
    EXPECT_GT(step->getLongHand()->getRotation(), 90.f);
    wait(1.5f + kSlack);
    EXPECT_FLOAT_EQ(step->getShortHand()->getRotation(), 20.f);
    EXPECT_FLOAT_EQ(step->getLongHand()->getRotation(), 360.f);
    EXPECT_TRUE(shows(button, CakePopStep03::kButtonPicture));
    tapNode(button);
    EXPECT_EQ(count("sounds/timer.mp3"), 1);
}

TEST_F(CakePopStep03Test, TheTimerHopsAndLeavesThenTheDoorAnswersOnceAfterItsHint) {
    GameLayer* game = startGame();
    CakePopStep03* step = showStep(CakePopStep03::create(game, kFlavour));
    ASSERT_NE(step, nullptr);
    ToolSprite* door = step->getDoor();
    const engine::RefPtr<engine::Sprite> timer(step->getTimer());
    const engine::RefPtr<ToolSprite> button(step->getButton());
    const engine::RefPtr<engine::Sprite> hint(step->getHandHint());
    wait(kButtonReady + kSlack);
    tapNode(button.get());
    wait(3.f + 0.75f);
    // Mid-hop, on the spot.
    EXPECT_GT(timer->getPosition().y, layout(750.5f, 278.f).y);
    EXPECT_FLOAT_EQ(timer->getPosition().x, layout(750.5f, 278.f).x);
    // Tapping the door while it is still closed to touches does nothing.
    tapNode(door);
    EXPECT_FALSE(step->isDoorOpened());
    wait(0.75f + 0.5f + 0.3f);
    EXPECT_NEAR(timer->getPosition().x, layout(750.5f, 278.f).x + visibleWidth() / 2.f, 0.01f);
    EXPECT_EQ(timer->getParent(), step->getContentLayer());
    wait(0.5f + kSlack);
    EXPECT_EQ(timer->getParent(), nullptr);
    EXPECT_EQ(step->getTimer(), nullptr);

    wait(0.3f);
    expectAt(step->getOven(), engine::Point(visibleWidth() / 2.f, layout(0.f, 335.f).y));
    expectAt(door, step->getOven()->getPosition());
    expectAt(hint.get(), engine::Point(visibleWidth() / 2.f + 4.f, layout(0.f, 220.f).y));
    tapNode(door);
    EXPECT_FALSE(step->isDoorOpened());
    wait(1.5f);
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_EQ(button->getParent(), nullptr);
    EXPECT_EQ(step->getButton(), nullptr);
    EXPECT_FALSE(door->isEventCancelled());

    // Two fingers: the door opens once, through frames 2 and 3, and stays open.
    press(centreOf(door), 0);
    press(centreOf(door), 1);
    release(centreOf(door), 0);
    release(centreOf(door), 1);
    EXPECT_TRUE(step->isDoorOpened());
    EXPECT_TRUE(door->isEventCancelled());
    EXPECT_TRUE(shows(door, "images/cakePop/Ingredients/kaolu_2.png"));
    wait(0.25f);
    EXPECT_TRUE(shows(door, "images/cakePop/Ingredients/kaolu_3.png"));
    wait(0.75f - 0.25f - 2.f / 60.f - kSlack);
    EXPECT_TRUE(shows(door, "images/cakePop/Ingredients/kaolu_3.png"));
    EXPECT_EQ(game->getPreparedStep(), nullptr);
    wait(0.3f);
    EXPECT_EQ(game->getPreparedStep(), nullptr);
    for (int i = 0; i < 10 && !game->getPreparedStep(); ++i) {
        frames();
    }
    auto* plating = prepared<CakePopStep04>();
    ASSERT_NE(plating, nullptr);
    EXPECT_EQ(plating->getFlavour(), kFlavour);
    EXPECT_TRUE(game->getNextBtn()->isVisible());
    EXPECT_TRUE(shows(door, "images/cakePop/Ingredients/kaolu_3.png"));
    // Handed over once: the second finger changed nothing.
    wait(1.f);
    EXPECT_EQ(game->getPreparedStep(), plating);
}

// A 19.5:9 phone.
class CakePopStep03PhoneTest : public CakePopBakeFixture {
protected:
    CakePopStep03PhoneTest() : CakePopBakeFixture(engine::Size(2340.f, 1080.f)) {}
};

TEST_F(CakePopStep03PhoneTest, OnAWideScreenTheOvenEndsInTheMiddleOfTheVisibleArea) {
    CakePopStep03* step = showStep(CakePopStep03::create(startGame(), 0));
    ASSERT_NE(step, nullptr);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    ASSERT_GT(width, 1300.f);
    wait(0.8f + kSlack);
    EXPECT_NEAR(step->getOven()->getPosition().x, 358.f + (width - 960.f) / 2.f, 0.01f);
    wait(kButtonReady - 0.8f);
    tapNode(step->getButton());
    wait(3.f + 2.8f + 0.3f + kSlack);
    // The middle of the screen, which is layout x 480.
    EXPECT_NEAR(step->getOven()->getPosition().x, width / 2.f, 0.01f);
    EXPECT_NEAR(step->getOven()->getPosition().x, layout(480.f, 0.f).x, 0.01f);
    EXPECT_NEAR(step->getDoor()->getPosition().x, width / 2.f, 0.01f);
}

TEST_F(CakePopStep03Test, AFlavourTheTablesDoNotHaveMakesNoStep) {
    EXPECT_EQ(CakePopStep03::create(startGame(), 6), nullptr);
    EXPECT_TRUE(m_harness.log().contains("CakePopStep03: no cake-pop flavour 6"));
}

}  // namespace
