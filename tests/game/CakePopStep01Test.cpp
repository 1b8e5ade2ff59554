// The cake-pop batter step played through the game layer: the board and its flavour list, the
// one flavour choice, the five ingredients and their pours, the mixer and its stirring runs, and
// the hand-over of the tray-filling step, on screens of the design's shape, wider and taller.
#include <cmath>
#include <string>
#include <vector>

#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/UnitScrollView.h"
#include "Classes/GameData.h"
#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/CakePopStep02.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "support/StepFixture.h"

namespace {

using Step = CakePopStep01;
using Call = engine::RecordingAudioPlayer::Call;

// Seconds from the step's entrance until the list takes taps: the 1.5 s drop, then 1.6 s.
constexpr float kListReadySeconds = 3.2f;
constexpr float kIngredientsInSeconds = 1.55f;
constexpr float kMixerInSeconds = 1.15f;

// How long each pour lasts (frames x delay + 0.02 s), by ingredient tag, for any flavour but
// strawberry.
const float kPourSeconds[Step::kIngredientCount] = {2.42f, 2.42f, 1.22f, 1.22f, 3.66f};

bool near(float a, float b, float tolerance = 0.01f) {
    return std::fabs(a - b) <= tolerance;
}

::testing::AssertionResult at(engine::Node* node, const engine::Point& expected) {
    if (!node) {
        return ::testing::AssertionFailure() << "no node";
    }
    const engine::Point& p = node->getPosition();
    if (near(p.x, expected.x) && near(p.y, expected.y)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
}

std::string flavourPicture(int flavour, int number) {
    return "images/cakePop/Ingredients/" + flavorType[flavour] + std::to_string(number) + ".png";
}

class BatterFixture : public StepFixture {
protected:
    explicit BatterFixture(const engine::Size& frame = engine::Size(960.f, 640.f))
        : StepFixture(frame) {}

    float offsetX() const { return AdapterScreen::getInstance()->getOffset().x; }
    float visibleWidth() const { return engine::Director::getInstance()->getVisibleSize().width; }

    Step* start() {
        Step* step = showStep(Step::create(startGame()));
        EXPECT_NE(step, nullptr);
        return step;
    }

    engine::MenuItem* icon(Step* step, int index) {
        return step->getFlavourList()->m_MenuItems.at(static_cast<size_t>(index));
    }

    // The list ready, the icon tapped, the ingredients on the table and usable.
    void choose(Step* step, int flavour) {
        wait(kListReadySeconds);
        tapNode(icon(step, flavour));
        ASSERT_EQ(step->getFlavour(), flavour);
        wait(kIngredientsInSeconds);
    }

    // Where a finger takes the ingredient: its middle, but low on the water jug, whose middle
    // lies under the flour sack.
    static engine::Point gripOf(ToolSprite* tool) {
        const engine::Point grip =
            tool->getTag() == Step::kWaterTag ? engine::Point(0.f, -80.f) : engine::Point(0.f, 0.f);
        return centreOf(tool) + grip;
    }

    // The ingredient dragged so that its middle ends on the bowl's.
    void dropInBowl(Step* step, int tag) {
        ToolSprite* tool = step->getIngredient(tag);
        ASSERT_NE(tool, nullptr) << "ingredient " << tag;
        const engine::Point grip = gripOf(tool);
        drag(grip, centreOf(step->getBowlFront()) + (grip - centreOf(tool)));
    }

    // All five poured in tag order, each waited for, then the mixer's arrival.
    void pourAll(Step* step) {
        for (int tag = 0; tag < Step::kIngredientCount; ++tag) {
            dropInBowl(step, tag);
            wait(step->getFlavour() == Step::kStrawberryFlavour && tag == Step::kFlavourTag
                     ? 0.1f
                     : kPourSeconds[tag] + 0.05f);
        }
        ASSERT_EQ(step->getIngredientCount(), Step::kIngredientCount);
        wait(kMixerInSeconds);
        ASSERT_NE(step->getMixer(), nullptr);
    }

    // Presses the mixer where it is and moves it a little inside the batter: a run starts.
    engine::Point grabMixer(Step* step) {
        const engine::Point grip = centreOf(step->getMixer());
        press(grip);
        moveTo(grip + engine::Point(2.f, 2.f));
        return grip + engine::Point(2.f, 2.f);
    }

    // Frames pass until the count reaches `count` (at most `limit` frames).
    void stirUntil(Step* step, int count, int limit = 1200) {
        for (int i = 0; i < limit && step->getMixCount() < count; ++i) {
            frames();
        }
        ASSERT_EQ(step->getMixCount(), count);
    }

    int effectCount(const std::string& path, bool loop) {
        int n = 0;
        for (const auto& record : m_harness.audio().recordsOf(Call::PlayEffect)) {
            n += record.path == path && record.loop == loop;
        }
        return n;
    }
    bool loopPlaying() { return !m_harness.audio().getLoopingEffects().empty(); }
};

class CakePopStep01Test : public BatterFixture {};

class CakePopStep01ShapeTest : public BatterFixture,
                               public ::testing::WithParamInterface<engine::Size> {
protected:
    CakePopStep01ShapeTest() : BatterFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Shapes, CakePopStep01ShapeTest,
                         ::testing::Values(engine::Size(960.f, 640.f), engine::Size(1920.f, 1080.f),
                                           engine::Size(1024.f, 768.f)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return "S" + std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

TEST_P(CakePopStep01ShapeTest, BoardListAndBowlComeInAndTheIngredientsStartAndLandWithTheOffset) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(shows(game()->getBackground(), Step::kBackgroundPicture));

    const float top = engine::Director::getInstance()->getVisibleSize().height;
    engine::Sprite* board = step->getBoard();
    UnitScrollView* list = step->getFlavourList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDecType(), "cakepop flavors");
    ASSERT_NE(list->getAdapter(), nullptr);
    EXPECT_EQ(list->getAdapter()->getCount(), 6);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(list, nullptr);
    // Held here to look at it once the step has let it go.
    const engine::RefPtr<engine::Sprite> heldBoard(board);
    // Both hang above the screen at first, the icons pushed out to the left.
    EXPECT_NEAR(board->getWorldBoundingBox().getMinY(), top, 1.f);
    EXPECT_EQ(board->getLocalZOrder(), 0);
    EXPECT_EQ(list->getLocalZOrder(), 1);
    EXPECT_NEAR(list->getContentSize().width, board->getContentSize().width - 66.f, 0.01f);
    EXPECT_EQ(list->m_MenuItems.size(), 6u);
    const float contentWidth = list->m_ScrollView->getContainer()->getContentSize().width;
    EXPECT_NEAR(list->m_ScrollView->getContentOffset().x, -contentWidth, 0.01f);
    EXPECT_FALSE(list->isScrollEnable());
    EXPECT_FALSE(list->m_AdjustEnable);
    EXPECT_FALSE(list->m_ScrollView->isBounceable());
    EXPECT_TRUE(list->isVisible());

    engine::Sprite* front = step->getBowlFront();
    engine::Sprite* back = step->getBowlBack();
    EXPECT_EQ(front->getLocalZOrder(), 210);
    EXPECT_EQ(back->getLocalZOrder(), 1);
    // Just off the right edge of the screen.
    EXPECT_GE(front->getWorldBoundingBox().getMinX(), visibleWidth() - 1.f);

    wait(1.55f);
    // The board hangs from the top edge; the icons begin to slide in.
    EXPECT_NEAR(board->getWorldBoundingBox().getMaxY(), top, 0.01f);
    EXPECT_NEAR(list->getWorldBoundingBox().getMaxY(), top, 0.01f);
    wait(0.5f);
    EXPECT_TRUE(at(front, engine::Point(offsetX() + 477.5f, 263.f)));
    EXPECT_TRUE(at(back, engine::Point(offsetX() + 477.5f, 263.f)));
    wait(1.f);
    EXPECT_NEAR(list->m_ScrollView->getContentOffset().x, 0.f, 0.01f);

    wait(0.2f);
    tapNode(icon(step, 2));
    ASSERT_EQ(step->getFlavour(), 2);

    const struct {
        int tag;
        std::string picture;
        bool fromLeft;
        engine::Point target;
        int z;
    } tools[] = {
        {Step::kFlavourTag, cakeMix[2], true, {210.5f, 286.f}, 214},
        {Step::kFlourTag, Step::kFlourPicture, false, {782.5f, 299.f}, 212},
        {Step::kFirstEggTag, Step::kFirstEggPicture, true, {226.5f, 147.f}, 214},
        {Step::kSecondEggTag, Step::kSecondEggPicture, true, {226.5f, 147.f}, 213},
        {Step::kWaterTag, Step::kWaterPicture, false, {762.f, 171.f}, 211},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tag);
        ToolSprite* tool = step->getIngredient(t.tag);
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(shows(tool, t.picture));
        EXPECT_EQ(tool->getTag(), t.tag);
        EXPECT_EQ(tool->getLocalZOrder(), t.z);
        EXPECT_TRUE(tool->isDrag());
        EXPECT_TRUE(tool->isDragBack());
        EXPECT_TRUE(tool->isEventCancelled());
        ASSERT_EQ(tool->getRects().size(), 1u);
        EXPECT_EQ(tool->getRects()[0], front->getWorldBoundingBox());
        // The start points carry the layout offset too; one frame of the move has run.
        const float halfWidth = tool->getContentSize().width / 2.f;
        const float startX =
            t.fromLeft ? offsetX() - halfWidth : offsetX() + visibleWidth() + halfWidth;
        EXPECT_NEAR(tool->getPosition().x, startX, 2.f);
        EXPECT_NEAR(tool->getPosition().y, t.target.y, 0.01f);
        if (!t.fromLeft) {
            EXPECT_GE(tool->getWorldBoundingBox().getMinX(), visibleWidth() - 1.f);
        }
    }
    wait(kIngredientsInSeconds);
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tag);
        ToolSprite* tool = step->getIngredient(t.tag);
        const engine::Point target(offsetX() + t.target.x, t.target.y);
        EXPECT_TRUE(at(tool, target));
        EXPECT_TRUE(near(tool->getOriginalPoint().x, target.x));
        EXPECT_FALSE(tool->isEventCancelled());
    }
    // The board has gone; the list stays, out of sight above the screen.
    EXPECT_EQ(step->getBoard(), nullptr);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(list->getParent(), step->getContentLayer());
    EXPECT_GE(list->getWorldBoundingBox().getMinY(), top - 0.01f);
}

TEST_P(CakePopStep01ShapeTest, FiveDropsAndTwentyOneCyclesHandTheTrayStepOverWithTheFlavour) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, 5);
    for (int tag = 0; tag < Step::kIngredientCount; ++tag) {
        dropInBowl(step, tag);
        EXPECT_EQ(step->getIngredientCount(), tag + 1);
        EXPECT_FALSE(step->getIngredient(tag)->isVisible());
        wait(kPourSeconds[tag] + 0.05f);
    }
    // The table is cleared for the batter and the mixer.
    for (int tag = 0; tag < Step::kIngredientCount; ++tag) {
        EXPECT_EQ(step->getIngredient(tag), nullptr);
        EXPECT_EQ(step->getContentLayer()->getChildByTag(tag), nullptr);
    }
    for (int tag = Step::kFlavourPourTag; tag <= Step::kWaterPourTag; ++tag) {
        EXPECT_EQ(step->getContentLayer()->getChildByTag(tag), nullptr) << tag;
    }
    engine::Sprite* batter = step->getBatter();
    ToolSprite* mixer = step->getMixer();
    ASSERT_NE(batter, nullptr);
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(shows(batter, ingredientsInBowl[5]));
    EXPECT_TRUE(at(batter, engine::Point(offsetX() + 466.f, 280.5f)));
    EXPECT_EQ(batter->getLocalZOrder(), 205);
    EXPECT_EQ(mixer->getTag(), Step::kMixerTag);
    EXPECT_EQ(mixer->getLocalZOrder(), 300);
    EXPECT_TRUE(mixer->isEventCancelled());
    // Sliding in from beyond the right edge: a few frames of its 1.1 s have run.
    EXPECT_GE(mixer->getWorldBoundingBox().getMinX(), visibleWidth() - 60.f);
    const engine::Rect box = batter->getWorldBoundingBox();
    ASSERT_EQ(mixer->getRects().size(), 1u);
    EXPECT_EQ(mixer->getRects()[0], box);
    EXPECT_EQ(mixer->getMoveRect(), engine::Rect(box.origin.x + 96.f, box.origin.y - 10.f,
                                                 box.size.width - 130.f, box.size.height + 25.f));
    EXPECT_EQ(mixer->getResponsePoint(), engine::Point(0.5f, 0.f));
    EXPECT_FALSE(mixer->isDragBack());
    ASSERT_NE(step->getBeater(), nullptr);
    EXPECT_EQ(step->getBeater()->getParent(), mixer);
    EXPECT_EQ(step->getBeater()->getAnchorPoint(), engine::Point(0.5f, 1.f));
    EXPECT_TRUE(at(step->getBeater(), engine::Point(120.f, 300.f)));

    wait(kMixerInSeconds);
    EXPECT_TRUE(at(mixer, engine::Point(offsetX() + 513.5f, 419.5f)));
    EXPECT_FALSE(mixer->isEventCancelled());
    EXPECT_EQ(mixer->getLocalZOrder(), 205);
    // Its judge point, the middle of its lower edge, rests in the batter.
    EXPECT_TRUE(box.containsPoint(mixer->getJudgePosition()));

    grabMixer(step);
    EXPECT_EQ(effectCount("sounds/machine stir.mp3", true), 1);
    engine::Sprite* effect = step->getStirEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getTag(), Step::kStirEffectTag);
    EXPECT_EQ(effect->getLocalZOrder(), 207);
    EXPECT_TRUE(at(effect, engine::Point(offsetX() + 466.f, 280.5f)));
    EXPECT_GT(mixer->getNumberOfRunningActions(), 0u);

    // The batter steps through its seven pictures, every third cycle, and never back.
    int seen = 0;
    for (int i = 0; i < 1200 && step->getMixCount() < Step::kMixCyclesToFinish; ++i) {
        frames();
        const int count = step->getMixCount();
        if (count != seen) {
            seen = count;
            const int picture = count < 3 ? 39 : 38 + count / 3;
            EXPECT_TRUE(shows(batter, flavourPicture(5, picture))) << "after " << count;
            EXPECT_TRUE(
                m_harness.log().contains("m_iMixCount:==============" + std::to_string(count)));
        }
    }
    ASSERT_EQ(step->getMixCount(), 21);
    EXPECT_TRUE(shows(batter, flavourPicture(5, 45)));
    auto* next = dynamic_cast<CakePopStep02*>(game()->getPreparedStep());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getFlavour(), 5);
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
    EXPECT_EQ(step->getStirEffect(), nullptr);
    EXPECT_EQ(step->getBeater()->getNumberOfRunningActions(), 0u);
}

TEST_F(CakePopStep01Test, TheListTakesNoTapUntilReadyAndOnlyTheFirstFlavourCounts) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    // The icons have slid in but the list does not take taps yet.
    wait(3.f);
    tapNode(icon(step, 1));
    EXPECT_EQ(step->getFlavour(), -1);
    EXPECT_FALSE(playedEffect("sounds/select.mp3"));

    wait(0.2f);
    tapNode(icon(step, 1));
    EXPECT_EQ(step->getFlavour(), 1);
    EXPECT_TRUE(playedEffect("sounds/select.mp3"));
    EXPECT_FALSE(step->getFlavourList()->m_Menu->isEnabled());
    auto* chosen = dynamic_cast<engine::MenuItemSprite*>(icon(step, 1));
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(chosen->getNormalImage()), flavor_h[1]));

    // A second tap, while the board leaves and after it has gone, changes nothing.
    tapNode(icon(step, 4));
    wait(1.2f);
    tapNode(icon(step, 4));
    EXPECT_EQ(step->getFlavour(), 1);
    EXPECT_EQ(effectCount("sounds/select.mp3", false), 1);
    EXPECT_EQ(step->getContentLayer()->getChildrenCount(), 1u + 2u + 5u);  // list, bowl, tools
    EXPECT_TRUE(shows(step->getIngredient(Step::kFlavourTag), cakeMix[1]));
}

TEST_F(CakePopStep01Test, IngredientsRefuseTouchesUntilTheirOwnEntranceHasEnded) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    wait(kListReadySeconds);
    tapNode(icon(step, 0));
    wait(0.4f);
    for (int tag = 0; tag < Step::kIngredientCount; ++tag) {
        SCOPED_TRACE(tag);
        ToolSprite* tool = step->getIngredient(tag);
        EXPECT_TRUE(tool->isEventCancelled());
        // The second egg lies under the first: both are blocked, so neither takes the touch.
        dropInBowl(step, tag);
        EXPECT_EQ(step->getIngredientCount(), 0);
        EXPECT_TRUE(tool->isVisible());
    }
    wait(0.5f);
    // Home is where the entrance ended, not where the failed drags were.
    for (int tag = 0; tag < Step::kIngredientCount; ++tag) {
        ToolSprite* tool = step->getIngredient(tag);
        EXPECT_FALSE(tool->isEventCancelled()) << tag;
        EXPECT_EQ(tool->getOriginalPoint(), tool->getPosition()) << tag;
    }
    // Both eggs take touches: the first on top, then the second once the first has gone.
    dropInBowl(step, Step::kFirstEggTag);
    EXPECT_EQ(step->getIngredientCount(), 1);
    wait(kPourSeconds[Step::kFirstEggTag] + 0.05f);
    dropInBowl(step, Step::kSecondEggTag);
    EXPECT_EQ(step->getIngredientCount(), 2);
}

TEST_F(CakePopStep01Test, ADropOutsideTheBowlGlidesHomeAndDoesNotCount) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, 0);
    ToolSprite* flour = step->getIngredient(Step::kFlourTag);
    const engine::Point home = flour->getPosition();
    const int z = flour->getLocalZOrder();
    press(centreOf(flour));
    EXPECT_EQ(flour->getLocalZOrder(), z + kToolSpriteHeldZOrderRaise);
    moveTo(layout(700.f, 560.f));
    release(layout(700.f, 560.f));
    EXPECT_EQ(flour->getLocalZOrder(), z);
    wait(0.25f);
    EXPECT_TRUE(at(flour, home));
    EXPECT_TRUE(flour->isVisible());
    EXPECT_EQ(step->getIngredientCount(), 0);
    EXPECT_FALSE(step->isPouring());
    EXPECT_EQ(step->getContentLayer()->getChildByTag(Step::kFlourPourTag), nullptr);
    wait(1.5f);
    EXPECT_FALSE(playedEffect("sounds/addpowder.mp3"));
}

TEST_F(CakePopStep01Test, EachPourBlocksTheTableAndPlaysItsFramesAndSoundOnTime) {
    const struct {
        int tag;
        int pourTag;
        int z;
        engine::Point at;
        std::string firstFrame;
        std::string lastFrame;
        float soundAfter;
        std::string sound;
        bool loop;
    } pours[] = {
        {0,
         7,
         205,
         {365.5f, 385.f},
         flavourPicture(1, 1),
         flavourPicture(1, 6),
         0.65f,
         "sounds/addpowder.mp3",
         true},
        {1,
         8,
         202,
         {545.5f, 384.f},
         "images/cakePop/Ingredients/flour1.png",
         "images/cakePop/Ingredients/flour6.png",
         1.f,
         "sounds/addpowder.mp3",
         true},
        {2,
         9,
         203,
         {440.5f, 305.f},
         "images/cakePop/Ingredients/egg1.png",
         "images/cakePop/Ingredients/egg4.png",
         0.6f,
         "sounds/egg.mp3",
         false},
        {3,
         10,
         204,
         {370.5f, 335.f},
         "images/cakePop/Ingredients/egg1.png",
         "images/cakePop/Ingredients/egg4.png",
         0.6f,
         "sounds/egg.mp3",
         false},
        {4,
         11,
         201,
         {477.5f, 386.f},
         "images/cakePop/Ingredients/shui1.png",
         "images/cakePop/Ingredients/shui7.png",
         1.25f,
         "sounds/pour milk.mp3",
         false},
    };
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, 1);
    for (const auto& p : pours) {
        SCOPED_TRACE(p.tag);
        const int before = effectCount(p.sound, p.loop);
        dropInBowl(step, p.tag);
        // Seconds since the drop, give or take a frame for each wait below.
        float since = 1.f / 60.f;
        auto until = [&](float moment) {
            wait(moment - since);
            since = moment;
        };
        ASSERT_EQ(step->getIngredientCount(), p.tag + 1);
        auto* pouring =
            dynamic_cast<engine::Sprite*>(step->getContentLayer()->getChildByTag(p.pourTag));
        ASSERT_NE(pouring, nullptr);
        EXPECT_EQ(pouring->getLocalZOrder(), p.z);
        EXPECT_TRUE(at(pouring, p.at));
        EXPECT_TRUE(shows(pouring, p.firstFrame));
        // Every ingredient left on the table is blocked; a drag does nothing.
        const bool last = p.tag + 1 == Step::kIngredientCount;
        for (int other = p.tag + 1; other < Step::kIngredientCount; ++other) {
            EXPECT_TRUE(step->getIngredient(other)->isEventCancelled()) << other;
        }
        if (!last) {
            ToolSprite* other = step->getIngredient(p.tag + 1);
            const engine::Point home = other->getPosition();
            dropInBowl(step, p.tag + 1);
            since += 10.f / 60.f;
            EXPECT_EQ(step->getIngredientCount(), p.tag + 1);
            EXPECT_TRUE(at(other, home));
        }
        until(p.soundAfter - 0.1f);
        EXPECT_EQ(effectCount(p.sound, p.loop), before);
        until(p.soundAfter + 0.1f);
        EXPECT_EQ(effectCount(p.sound, p.loop), before + 1);
        EXPECT_EQ(loopPlaying(), p.loop);
        until(kPourSeconds[p.tag] - 0.1f);
        EXPECT_TRUE(step->isPouring());
        EXPECT_EQ(loopPlaying(), p.loop);
        if (!last) {
            EXPECT_TRUE(step->getIngredient(p.tag + 1)->isEventCancelled());
        }
        until(kPourSeconds[p.tag] + 0.1f);
        // The pour has ended on its last frame (the fifth clears the table); the loop is silent.
        EXPECT_FALSE(step->isPouring());
        EXPECT_FALSE(loopPlaying());
        if (!last) {
            EXPECT_TRUE(shows(pouring, p.lastFrame));
            EXPECT_FALSE(step->getIngredient(p.tag + 1)->isEventCancelled());
        }
    }
    EXPECT_NE(step->getMixer(), nullptr);
}

TEST_F(CakePopStep01Test, StrawberriesGoInWholeAtOnceWithAPopAndStillCount) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, Step::kStrawberryFlavour);
    EXPECT_TRUE(
        shows(step->getIngredient(Step::kFlavourTag), "images/cakePop/Ingredients/caomei1.png"));
    dropInBowl(step, Step::kFlavourTag);
    EXPECT_EQ(step->getIngredientCount(), 1);
    auto* strawberries = dynamic_cast<engine::Sprite*>(
        step->getContentLayer()->getChildByTag(Step::kFlavourPourTag));
    ASSERT_NE(strawberries, nullptr);
    EXPECT_TRUE(shows(strawberries, Step::kStrawberryInBowlPicture));
    EXPECT_EQ(strawberries->getLocalZOrder(), 204);
    EXPECT_TRUE(at(strawberries, engine::Point(475.f, 275.f)));
    EXPECT_EQ(effectCount("sounds/add.mp3", false), 1);
    wait(0.05f);
    EXPECT_FALSE(step->isPouring());
    EXPECT_FALSE(step->getIngredient(Step::kFlourTag)->isEventCancelled());
    wait(1.f);
    EXPECT_EQ(effectCount("sounds/addpowder.mp3", true), 0);
    EXPECT_FALSE(loopPlaying());
    EXPECT_TRUE(shows(strawberries, Step::kStrawberryInBowlPicture));

    for (int tag = Step::kFlourTag; tag < Step::kIngredientCount; ++tag) {
        dropInBowl(step, tag);
        wait(kPourSeconds[tag] + 0.05f);
    }
    EXPECT_EQ(step->getIngredientCount(), 5);
    ASSERT_NE(step->getBatter(), nullptr);
    EXPECT_TRUE(shows(step->getBatter(), "images/cakePop/Ingredients/caomei39.png"));
}

TEST_F(CakePopStep01Test, AnIngredientHeldWhenAnotherIsPouredCannotJoinThePour) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, 0);
    ToolSprite* flour = step->getIngredient(Step::kFlourTag);
    ToolSprite* water = step->getIngredient(Step::kWaterTag);
    const engine::Point waterHome = water->getPosition();
    const engine::Point bowl = centreOf(step->getBowlFront());
    // A second finger holds the water over the bowl while the first drops the flour in.
    press(gripOf(water), 1);
    moveTo(bowl + (gripOf(water) - centreOf(water)), 1);
    ASSERT_TRUE(step->getBowlFront()->getWorldBoundingBox().containsPoint(centreOf(water)));
    drag(centreOf(flour), bowl);
    EXPECT_EQ(step->getIngredientCount(), 1);
    release(bowl, 1);
    EXPECT_EQ(step->getIngredientCount(), 1);
    wait(0.3f);
    EXPECT_TRUE(at(water, waterHome));
    EXPECT_TRUE(water->isEventCancelled());

    // Dropped outside just before another goes in: its glide home ends during the pour, and it
    // stays blocked until the pour has ended.
    ToolSprite* egg = step->getIngredient(Step::kFirstEggTag);
    wait(2.2f);
    ASSERT_FALSE(step->isPouring());
    drag(centreOf(egg), layout(120.f, 400.f), 2);
    dropInBowl(step, Step::kWaterTag);
    EXPECT_EQ(step->getIngredientCount(), 2);
    wait(0.3f);
    EXPECT_TRUE(egg->isEventCancelled());
    dropInBowl(step, Step::kFirstEggTag);
    EXPECT_EQ(step->getIngredientCount(), 2);
}

TEST_F(CakePopStep01Test, TheMixerIsHeldInItsRectAndARunStartsOnlyInTheBatterButGoesOnOutside) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, 0);
    pourAll(step);
    ToolSprite* mixer = step->getMixer();
    const engine::Rect bounds = mixer->getMoveRect();
    const engine::Rect batter = step->getBatter()->getWorldBoundingBox();

    // Pulled far beyond its rectangle each way: pinned to the corner, no run.
    const engine::Point grip = centreOf(mixer);
    press(grip);
    moveTo(grip + engine::Point(400.f, 400.f));
    EXPECT_NEAR(mixer->getJudgePosition().x, bounds.getMaxX(), 0.01f);
    EXPECT_NEAR(mixer->getJudgePosition().y, bounds.getMaxY(), 0.01f);
    moveTo(grip + engine::Point(-400.f, -400.f));
    EXPECT_NEAR(mixer->getJudgePosition().x, bounds.getMinX(), 0.01f);
    EXPECT_NEAR(mixer->getJudgePosition().y, bounds.getMinY(), 0.01f);
    EXPECT_TRUE(step->isStirReady());
    release(grip + engine::Point(-400.f, -400.f));

    // The finger moves by these steps; the mixer follows while its judge point stays inside.
    engine::Point finger = centreOf(mixer);
    auto moveBy = [&](const engine::Point& d) {
        finger = finger + d;
        moveTo(finger);
    };
    press(finger);
    // Up against the top (no run), then across to above the batter, inside the rectangle.
    moveBy(engine::Point(0.f, 400.f));
    moveBy(engine::Point(batter.getMidX() - mixer->getJudgePosition().x, -2.f));
    EXPECT_NEAR(mixer->getJudgePosition().x, batter.getMidX(), 0.01f);
    ASSERT_TRUE(bounds.containsPoint(mixer->getJudgePosition()));
    ASSERT_FALSE(batter.containsPoint(mixer->getJudgePosition()));
    EXPECT_TRUE(step->isStirReady());
    EXPECT_FALSE(playedEffect("sounds/machine stir.mp3"));

    // Down into the batter: the run starts, and goes on once the mixer is lifted out of it.
    moveBy(engine::Point(0.f, -40.f));
    ASSERT_TRUE(batter.containsPoint(mixer->getJudgePosition()));
    EXPECT_FALSE(step->isStirReady());
    EXPECT_TRUE(playedEffect("sounds/machine stir.mp3"));
    moveBy(engine::Point(0.f, 35.f));
    ASSERT_FALSE(batter.containsPoint(mixer->getJudgePosition()));
    stirUntil(step, 4);
    EXPECT_NE(step->getStirEffect(), nullptr);
    EXPECT_TRUE(loopPlaying());
}

TEST_F(CakePopStep01Test, ALiftedOrCancelledTouchPausesTheRunAndTheCountGoesOnFromThere) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, 2);
    pourAll(step);
    ToolSprite* mixer = step->getMixer();
    engine::Sprite* batter = step->getBatter();

    engine::Point finger = grabMixer(step);
    stirUntil(step, 10);
    release(finger);
    EXPECT_TRUE(step->isStirReady());
    EXPECT_FALSE(loopPlaying());
    EXPECT_EQ(step->getStirEffect(), nullptr);
    EXPECT_EQ(step->getContentLayer()->getChildByTag(Step::kStirEffectTag), nullptr);
    EXPECT_EQ(mixer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(step->getBeater()->getNumberOfRunningActions(), 0u);
    wait(2.f);
    EXPECT_EQ(step->getMixCount(), 10);
    EXPECT_TRUE(shows(batter, flavourPicture(2, 41)));

    // Again: on from 10, the picture never stepping back; this time the touch is cancelled.
    finger = grabMixer(step);
    EXPECT_TRUE(shows(batter, flavourPicture(2, 41)));
    stirUntil(step, 12);
    EXPECT_TRUE(shows(batter, flavourPicture(2, 42)));
    cancel(finger);
    EXPECT_TRUE(step->isStirReady());
    EXPECT_FALSE(loopPlaying());
    EXPECT_EQ(step->getStirEffect(), nullptr);
    EXPECT_EQ(mixer->getNumberOfRunningActions(), 0u);
    wait(1.f);
    EXPECT_EQ(step->getMixCount(), 12);

    finger = grabMixer(step);
    stirUntil(step, 21);
    EXPECT_EQ(effectCount("sounds/machine stir.mp3", true), 3);
    release(finger);
}

TEST_F(CakePopStep01Test, TheFinishedBatterIsHandedOverOnceAndStirringCannotStartAgain) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, 4);
    pourAll(step);
    const engine::Point finger = grabMixer(step);
    stirUntil(step, 21);
    StepLayer* next = game()->getPreparedStep();
    ASSERT_NE(dynamic_cast<CakePopStep02*>(next), nullptr);

    // Still held: the mixer shakes and hums until the finger lifts, but counts no more.
    wait(2.f);
    EXPECT_EQ(step->getMixCount(), 21);
    EXPECT_EQ(game()->getPreparedStep(), next);
    EXPECT_TRUE(loopPlaying());
    EXPECT_GT(step->getMixer()->getNumberOfRunningActions(), 0u);
    release(finger);
    EXPECT_FALSE(loopPlaying());

    grabMixer(step);
    wait(1.f);
    EXPECT_TRUE(step->isStirReady());
    EXPECT_EQ(effectCount("sounds/machine stir.mp3", true), 1);
    EXPECT_EQ(step->getMixCount(), 21);
    EXPECT_EQ(game()->getPreparedStep(), next);
    EXPECT_FALSE(m_harness.log().contains("m_iMixCount:==============22"));
    release(centreOf(step->getMixer()));

    pressNext();
    EXPECT_EQ(game()->getCurrentStep(), next);
    EXPECT_FALSE(step->isVisible());

    // Hidden, it may enter the stage again (the cooking scene back from eating): the background
    // of what is on screen stays.
    game()->changeBackGround(GameLayer::kBackgroundPicture);
    engine::RefPtr<Step> keep(step);
    step->removeFromParent();
    game()->getContentLayer()->addChild(step, 0);
    EXPECT_TRUE(step->isRunning());
    EXPECT_TRUE(shows(game()->getBackground(), GameLayer::kBackgroundPicture));
}

TEST_F(CakePopStep01Test, APoursDelayedSoundDoesNotPlayOnceTheStepHasLeftTheStage) {
    Step* step = start();
    ASSERT_NE(step, nullptr);
    choose(step, 0);
    dropInBowl(step, Step::kWaterTag);
    ASSERT_EQ(step->getIngredientCount(), 1);
    wait(0.5f);
    engine::RefPtr<Step> keep(step);
    step->removeFromParent();
    wait(2.f);
    EXPECT_FALSE(playedEffect("sounds/pour milk.mp3"));
    EXPECT_FALSE(loopPlaying());
}

}  // namespace
