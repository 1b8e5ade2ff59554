// The recipe choice: its two pictures, the slide-out and centring after a tap, the hand-over of
// the chosen recipe's first step, and the taps that must not choose again.
#include <cmath>

#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "GameLayerFixture.h"

namespace {

// 1920 x 1080 pixels: a 1137.78 x 640 window with the design area 88.89 points in.
const engine::Size kWideFrame(1920.f, 1080.f);
// The height fills exactly, so 1080 pixels stand for 640 points and one point is 1.6875 pixels;
// 1920 / 1.6875 gives the width of 1137.78.
constexpr float kWideWidth = 1137.7778f;
// Half of what is left beside the 960-point design area: (1137.78 - 960) / 2 = 88.89. It has to
// change together with kWideFrame and kWideWidth.
constexpr float kWideOffsetX = 88.8889f;

// Starts a game before each test, so a test body begins with the recipe choice on screen. A fatal
// failure in SetUp keeps the body from running, which is why the tests use game() and choice()
// without checking them again.
class ChooseLayerTest : public GameLayerFixture {
protected:
    ChooseLayerTest() : GameLayerFixture(kWideFrame) {}

    void SetUp() override {
        GameLayerFixture::SetUp();
        ASSERT_NE(startGame(), nullptr);
        ASSERT_NE(choice(), nullptr);
    }

    // Index 0 is the cake pop and 1 the ice cream, and getMark() uses the same order.
    ToolSprite* cakePop() const { return choice()->getChoice(0); }
    ToolSprite* iceCream() const { return choice()->getChoice(1); }
    // A dynamic_cast of null gives null, so this is also false while no step has been prepared.
    bool preparedIsCakePop() const {
        return dynamic_cast<CakePopStep01*>(game()->getPreparedStep()) != nullptr;
    }
    bool preparedIsIceCream() const {
        return dynamic_cast<IceCreamStep01*>(game()->getPreparedStep()) != nullptr;
    }
};

TEST_F(ChooseLayerTest, TwoShrunkenChoicesSideBySideWithHiddenMarks) {
    const struct {
        ToolSprite* choice;
        engine::Sprite* mark;
        float x;
        int tag;
        const char* picture;
    } cases[] = {
        {cakePop(), choice()->getMark(0), 245.f, kCakePopCard, kCakePopRecipe.choicePicture},
        {iceCream(), choice()->getMark(1), 715.f, kIceCreamCard, kIceCreamRecipe.choicePicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_NE(c.choice, nullptr);
        EXPECT_TRUE(shows(c.choice, c.picture));
        // The table holds design coordinates, to which the side offset is added: 245 becomes
        // 333.89 and 715 becomes 803.89. The y of 320 needs no offset, because the window is
        // exactly as high as the design.
        EXPECT_NEAR(c.choice->getPositionX(), c.x + kWideOffsetX, 0.01f);
        EXPECT_NEAR(c.choice->getPositionY(), 320.f, 0.01f);
        EXPECT_EQ(c.choice->getAnchorPoint(), engine::Point(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(c.choice->getScale(), 0.8f);
        EXPECT_EQ(c.choice->getTag(), c.tag);
        EXPECT_EQ(c.choice->getParent(), choice()->getContentLayer());
        EXPECT_EQ(c.choice->getLocalZOrder(), 0);
        EXPECT_EQ(c.choice->getDelegate(), choice());
        EXPECT_FALSE(c.choice->isDrag());

        ASSERT_NE(c.mark, nullptr);
        EXPECT_EQ(c.mark->getParent(), c.choice);
        EXPECT_EQ(c.mark->getTag(), ChooseLayer::kMarkTag);
        // Both marks have the same position though the pictures stand apart: it is relative to the
        // picture, so a mark moves and scales with its parent.
        EXPECT_EQ(c.mark->getPosition(), engine::Point(320.f, 115.f));
        EXPECT_FALSE(c.mark->isVisible());
        EXPECT_TRUE(shows(c.mark, ChooseLayer::kMarkPicture));
    }
    EXPECT_EQ(choice()->getHost(), game());
}

// One run of the choice test: the picture that is tapped and the sign of the other picture's
// movement.
struct ChoiceCase {
    int tag;
    // Which way the other picture leaves.
    float direction;
};

class ChooseLayerChoiceTest : public ChooseLayerTest,
                              public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChooseLayerChoiceTest, OtherSlidesOutByHalfTheScreenThenTheChosenOneIsCentredAndHandedOn) {
    const bool cake = GetParam().tag == kCakePopCard;
    ToolSprite* chosen = cake ? cakePop() : iceCream();
    ToolSprite* other = cake ? iceCream() : cakePop();
    engine::Sprite* chosenMark = cake ? choice()->getMark(0) : choice()->getMark(1);
    engine::Sprite* otherMark = cake ? choice()->getMark(1) : choice()->getMark(0);
    // Both pictures move after the tap, so their starting places have to be read before it.
    const engine::Point chosenStart = chosen->getPosition();
    const float otherStartX = other->getPositionX();

    tapNode(chosen);
    // Both pictures stop taking touches at once, the chosen one too, so no tap during the
    // animation can start a second choice.
    EXPECT_TRUE(cakePop()->isEventCancelled());
    EXPECT_TRUE(iceCream()->isEventCancelled());
    EXPECT_TRUE(chosenMark->isVisible());
    EXPECT_FALSE(otherMark->isVisible());

    m_harness.advance(ChooseLayer::kSlideOutSeconds);
    // Half of 1137.78 is 568.89: with the cake pop chosen, the ice cream goes from 803.89 to
    // 1372.78; with the ice cream chosen, the cake pop goes from 333.89 to -235.
    const float slid = GetParam().direction * kWideWidth / 2.f;
    EXPECT_NEAR(other->getPositionX(), otherStartX + slid, 0.01f);
    // Half the visible width takes it wholly off a wide screen, not just off the design area.
    const engine::Rect gone = other->getWorldBoundingBox();
    EXPECT_TRUE(gone.getMinX() >= kWideWidth || gone.getMaxX() <= 0.f)
        << gone.getMinX() << ".." << gone.getMaxX();
    // The whole way to the centre is 235 points for either picture, so a shift below 40 shows that
    // the centring has hardly begun when the slide-out ends.
    EXPECT_LT(std::fabs(chosen->getPositionX() - chosenStart.x), 40.f);

    // Until the centring has finished the first step does not exist and next stays hidden.
    m_harness.advance(ChooseLayer::kCentringSeconds - 0.1f);
    EXPECT_EQ(game()->getPreparedStep(), nullptr);
    EXPECT_FALSE(game()->getNextBtn()->isVisible());

    // The previous wait stopped 0.1 s before the end of the centring; this one passes it by 0.05
    // s.
    m_harness.advance(0.15f);
    EXPECT_NEAR(chosen->getPositionX(), 480.f + kWideOffsetX, 0.01f);
    EXPECT_NEAR(chosen->getPositionY(), 320.f, 0.01f);
    EXPECT_FLOAT_EQ(chosen->getScale(), 1.f);
    EXPECT_TRUE(cake ? preparedIsCakePop() : preparedIsIceCream());
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
    // Choosing a recipe leaves the project type alone; it is set when a treat is finished.
    EXPECT_EQ(g_iProjectType, kProjectNone);
    EXPECT_EQ(game()->getPreparedStep()->getHost(), game());

    // The choice stays on screen until next, then gives way to the first step.
    EXPECT_TRUE(choice()->isVisible());
    // Kept in a variable because the game's current step is no longer a ChooseLayer after next.
    // The layer itself is only hidden, so it can still be asked.
    ChooseLayer* finished = choice();
    pressNext();
    EXPECT_FALSE(finished->isVisible());
    EXPECT_EQ(dynamic_cast<ChooseLayer*>(game()->getCurrentStep()), nullptr);
}

// The ice cream stands on the right and leaves to the right when the cake pop is chosen; the cake
// pop leaves to the left in the other case.
INSTANTIATE_TEST_SUITE_P(BothRecipes, ChooseLayerChoiceTest,
                         ::testing::Values(ChoiceCase{kCakePopCard, 1.f},
                                           ChoiceCase{kIceCreamCard, -1.f}));

// The later taps come 0.2 s after the choice, while the pictures are still moving. They go to the
// rejected picture and to the chosen one, and neither may light the second mark, replace the
// prepared step or disturb the movement.
TEST_F(ChooseLayerTest, TapsAfterTheChoiceChangeNothing) {
    tapNode(cakePop());
    m_harness.advance(0.2f);
    tapNode(iceCream());
    tapNode(cakePop());
    m_harness.advance(1.f);
    EXPECT_FALSE(choice()->getMark(1)->isVisible());
    EXPECT_TRUE(preparedIsCakePop());
    EXPECT_GT(iceCream()->getWorldBoundingBox().getMinX(), kWideWidth);
    EXPECT_NEAR(cakePop()->getPositionX(), 480.f + kWideOffsetX, 0.01f);
}

// The choice is made when a finger lifts, not when it lands: the cake pop is pressed last, but the
// ice cream's finger lifts first and wins.
TEST_F(ChooseLayerTest, ASecondFingerLiftedAfterTheChoiceDoesNotChooseAgain) {
    const engine::Rect cakeBox = cakePop()->getWorldBoundingBox();
    const engine::Rect iceBox = iceCream()->getWorldBoundingBox();
    m_harness.touchDown(engine::Point(iceBox.getMidX(), iceBox.getMidY()), 1);
    // Both fingers are down before either lifts, so the cake pop's touch began before there was a
    // choice. Refusing new touches would not be enough here; the touch already under way must not
    // choose either.
    m_harness.touchDown(engine::Point(cakeBox.getMidX(), cakeBox.getMidY()), 0);
    m_harness.step();
    m_harness.touchUp(engine::Point(iceBox.getMidX(), iceBox.getMidY()), 1);
    m_harness.step();
    m_harness.touchUp(engine::Point(cakeBox.getMidX(), cakeBox.getMidY()), 0);
    m_harness.advance(1.f);
    EXPECT_TRUE(choice()->getMark(1)->isVisible());
    EXPECT_FALSE(choice()->getMark(0)->isVisible());
    EXPECT_TRUE(preparedIsIceCream());
    EXPECT_LT(cakePop()->getWorldBoundingBox().getMaxX(), 0.f);
    EXPECT_NEAR(iceCream()->getPositionX(), 480.f + kWideOffsetX, 0.01f);
}

// Only the start of the touch has to be on the picture. The release at (1100, 620) is far to the
// right of the cake pop, which is centred at 333.89, and the picture is still chosen.
TEST_F(ChooseLayerTest, PressingAPictureAndReleasingOffItStillChoosesIt) {
    const engine::Rect box = cakePop()->getWorldBoundingBox();
    m_harness.drag(engine::Point(box.getMidX(), box.getMidY()), engine::Point(1100.f, 620.f));
    m_harness.advance(1.f);
    EXPECT_TRUE(choice()->getMark(0)->isVisible());
    EXPECT_TRUE(preparedIsCakePop());
}

}  // namespace
