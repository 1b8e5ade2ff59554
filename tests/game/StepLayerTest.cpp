// How screens and steps are made (one creation path: init, initData, initUI), the stand-in steps
// of both recipes shown through the game layer, and the helpers a step has: blocking tools, frame
// animations, timed work that belongs to the step, and the hand-overs.
#include <functional>
#include <string>
#include <vector>

#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/SceneManager.h"
#include "Classes/recipes/CakePopStep02.h"
#include "Classes/recipes/CakePopStep03.h"
#include "Classes/recipes/CakePopStep04.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "Classes/recipes/IcreCreamStep02.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/CallFunc.h"
#include "engine/action/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "support/StepFixture.h"

namespace {

using Call = engine::RecordingAudioPlayer::Call;

// A step that notes what its hooks saw and fails at a chosen one.
class HookStep : public StepLayer {
public:
    enum class FailAt { kNothing, kData, kUI };

    static HookStep* create(FailAt failAt, std::vector<std::string>* calls, int* alive) {
        return createLayer<HookStep>(failAt, calls, alive);
    }
    ~HookStep() override { --*m_pAlive; }

protected:
    bool initData() override {
        // init() has run: the sub-layers are there.
        m_pCalls->push_back(getContentLayer() ? "data" : "data before init");
        return m_failAt != FailAt::kData;
    }
    bool initUI() override {
        m_pCalls->push_back("ui");
        addToContentLayer(engine::Node::create(), 0);
        return m_failAt != FailAt::kUI;
    }

private:
    friend class BaseLayer;
    HookStep(FailAt failAt, std::vector<std::string>* calls, int* alive)
        : StepLayer(nullptr), m_failAt(failAt), m_pCalls(calls), m_pAlive(alive) {
        ++*m_pAlive;
    }

    FailAt m_failAt;
    std::vector<std::string>* m_pCalls;
    int* m_pAlive;
};

class StepLayerTest : public StepFixture {};

TEST_F(StepLayerTest, CreationRunsInitThenDataThenUIAndAnyFailureMakesNothing) {
    const struct {
        HookStep::FailAt failAt;
        std::vector<std::string> calls;
        bool made;
    } cases[] = {
        {HookStep::FailAt::kNothing, {"data", "ui"}, true},
        {HookStep::FailAt::kData, {"data"}, false},
        {HookStep::FailAt::kUI, {"data", "ui"}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> calls;
        int alive = 0;
        HookStep* step = HookStep::create(c.failAt, &calls, &alive);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(step != nullptr, c.made);
        if (step) {
            EXPECT_EQ(step->getContentLayer()->getChildrenCount(), 1u);
            EXPECT_TRUE(step->isKeypadEnabled());
        } else {
            // The half-built step is gone at once, not left to the pool.
            EXPECT_EQ(alive, 0);
        }
        m_harness.step();
        EXPECT_EQ(alive, 0);
    }
}

TEST_F(StepLayerTest, TheDecorationStageIsShownThroughTheGameLayer) {
    ASSERT_NE(startGame(), nullptr);
    // What the last ice-cream step does.
    g_iProjectType = kProjectIceCream;
    DecorationLayer* deco = showDecoration(DecorationLayer::create(game(), recipes::current(), 7));
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->getParent(), game()->getContentLayer());
    EXPECT_EQ(deco->getHost(), game());
    EXPECT_EQ(deco->getFlavorType(), 7);
}

TEST(StepLayerFramesTest, FramePathsNumberThePatternAndFillTheStem) {
    using Paths = std::vector<std::string>;
    EXPECT_EQ(StepLayer::framePaths("images/egg%d.png", 1, 3),
              (Paths{"images/egg1.png", "images/egg2.png", "images/egg3.png"}));
    EXPECT_EQ(StepLayer::framePaths("images/cakePop/Ingredients/%s%d.png", 31, 32, "caomei"),
              (Paths{"images/cakePop/Ingredients/caomei31.png",
                     "images/cakePop/Ingredients/caomei32.png"}));
    EXPECT_EQ(StepLayer::framePaths("kaolu_%d.png", 3, 2), (Paths{"kaolu_3.png", "kaolu_2.png"}));
    EXPECT_EQ(StepLayer::framePaths("a%d.png", 4, 4), (Paths{"a4.png"}));
    // Only %d, %s and %% are read; anything else stays as written, so no path can make the
    // formatting read what it was not given.
    EXPECT_EQ(StepLayer::framePaths("100%%_%x%n%d%", 1, 1), (Paths{"100%_%x%n1%"}));
}

TEST_F(StepLayerTest, FrameAnimationKeepsItsLastFrameAndItsLengthWhenAFrameIsMissing) {
    const std::string egg = "images/cakePop/Ingredients/egg%d.png";
    const struct {
        int first, last;
        float seconds;
        const char* lastFrame;  // null: no picture at all, a plain wait
    } cases[] = {
        {1, 4, 1.2f, "images/cakePop/Ingredients/egg4.png"},
        // egg5 does not exist: egg4 stays up for its time too.
        {3, 5, 0.9f, "images/cakePop/Ingredients/egg4.png"},
        // egg0 does not exist either: egg1 is shown in its place.
        {0, 1, 0.6f, "images/cakePop/Ingredients/egg1.png"},
        {6, 7, 0.6f, nullptr},
    };
    StepLayer* step = showStep(CakePopStep02::create(startGame(), 0));
    ASSERT_NE(step, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        engine::Sprite* sprite = engine::Sprite::create("images/cakePop/Ingredients/egg_0.png");
        step->addToContentLayer(sprite, 0);
        engine::ActionInterval* animation = StepLayer::frameAnimation(egg, c.first, c.last, 0.3f);
        ASSERT_NE(animation, nullptr);
        EXPECT_FLOAT_EQ(animation->getDuration(), c.seconds);
        bool ended = false;
        sprite->runAction(engine::Sequence::create(
            animation, engine::CallFunc::create([&ended]() { ended = true; })));
        wait(c.seconds - 0.05f);
        EXPECT_FALSE(ended);
        wait(0.1f);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(
            shows(sprite, c.lastFrame ? c.lastFrame : "images/cakePop/Ingredients/egg_0.png"));
    }
    EXPECT_TRUE(m_harness.log().containsSubstring(
        "StepLayer: animation frame images/cakePop/Ingredients/egg5.png could not be loaded"));
}

TEST_F(StepLayerTest, BlockingSkipsMissingToolsAndUnblockingFreesThemAll) {
    ToolSprite* tools[] = {ToolSprite::create("images/ui/9.png", nullptr),
                           ToolSprite::create("images/ui/9.png", nullptr)};
    StepLayer::blockTools({tools[0], nullptr, tools[1]});
    EXPECT_TRUE(tools[0]->isEventCancelled());
    EXPECT_TRUE(tools[1]->isEventCancelled());
    StepLayer::unblockTools({nullptr, tools[0], tools[1]});
    EXPECT_FALSE(tools[0]->isEventCancelled());
    EXPECT_FALSE(tools[1]->isEventCancelled());
}

TEST_F(StepLayerTest, TimedWorkWaitsForTheStageAndNeverOutlivesTheStep) {
    GameLayer* game = startGame();
    // Held here: the game layer holds it only from the hand-over.
    engine::RefPtr<CakePopStep02> step(CakePopStep02::create(game, 1));
    int calls = 0;
    step->runAfter(0.5f, [&calls]() { ++calls; });
    // Not on the stage yet: its time does not run.
    wait(1.f);
    EXPECT_EQ(calls, 0);
    showStep(step.get());
    wait(0.45f);
    EXPECT_EQ(calls, 0);
    wait(0.1f);
    EXPECT_EQ(calls, 1);

    // Retired by the next step: what it still had waiting never happens.
    step->runAfter(0.5f, [&calls]() { ++calls; });
    step->playEffectAfter(0.5f, "egg.mp3");
    step->handOverNext(CakePopStep03::create(game, 1));
    pressNext();
    wait(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(playedEffect("sounds/egg.mp3"));

    // Start over with a delayed sound pending and a loop running: neither outlives the step.
    auto* current = dynamic_cast<CakePopStep03*>(game->getCurrentStep());
    ASSERT_NE(current, nullptr);
    current->playEffectAfter(0.3f, "egg.mp3");
    current->playLoopEffect("machine stir.mp3");
    const unsigned loop = AudioHelp::getInstance()->getLoopEffectId();
    ASSERT_NE(loop, 0u);
    SceneManager::getInstance()->popToRootScene();
    wait(1.f);
    EXPECT_FALSE(playedEffect("sounds/egg.mp3"));
    EXPECT_EQ(AudioHelp::getInstance()->getLoopEffectId(), 0u);
    bool stopped = false;
    for (const auto& record : m_harness.audio().recordsOf(Call::StopEffect)) {
        stopped = stopped || record.id == loop;
    }
    EXPECT_TRUE(stopped);
}

TEST_F(StepLayerTest, DelayedSoundsPlayOnTimeAndALoopStartedByAnotherIsLeftAlone) {
    StepLayer* step = showStep(CakePopStep02::create(startGame(), 2));
    ASSERT_NE(step, nullptr);
    step->playEffectAfter(0.6f, "egg.mp3");
    step->playLoopEffectAfter(1.f, "addpowder.mp3");
    wait(0.55f);
    EXPECT_FALSE(playedEffect("sounds/egg.mp3"));
    wait(0.1f);
    EXPECT_TRUE(playedEffect("sounds/egg.mp3"));
    wait(0.4f);
    const auto loops = m_harness.audio().recordsOf(Call::PlayEffect);
    ASSERT_FALSE(loops.empty());
    EXPECT_EQ(loops.back().path, "sounds/addpowder.mp3");
    EXPECT_TRUE(loops.back().loop);

    // A loop that another owner started since is not the step's to stop.
    AudioHelp::getInstance()->stopLoofEffect();
    AudioHelp::getInstance()->playLoofEffect("pour milk.mp3");
    const unsigned other = AudioHelp::getInstance()->getLoopEffectId();
    step->removeFromParentAndCleanup(true);
    EXPECT_EQ(AudioHelp::getInstance()->getLoopEffectId(), other);
}

TEST_F(StepLayerTest, HandOversGoToTheGameLayerAndTheRecipeEndSetsTheTreatFirst) {
    GameLayer* game = startGame();
    CakePopStep04* last = showStep(CakePopStep04::create(game, 4));
    ASSERT_NE(last, nullptr);

    last->handOverNext(nullptr);
    EXPECT_FALSE(game->getNextBtn()->isVisible());
    EXPECT_TRUE(m_harness.log().contains("GameLayer::doNextStep: no step to show next"));

    last->handOverDecoration(kCakePopRecipe, last->getFlavour());
    EXPECT_EQ(g_iProjectType, kProjectCakePop);
    ASSERT_NE(game->getDecoration(), nullptr);
    EXPECT_EQ(game->getDecoration()->getFlavorType(), 4);
    EXPECT_EQ(game->getFlowState(), GameLayer::FlowState::kDecorationPrepared);
    EXPECT_TRUE(game->getNextBtn()->isVisible());
}

TEST_F(StepLayerTest, TouchHelpersDragAToolAlongAPath) {
    IceCreamStep01* step = showStep(IceCreamStep01::create(startGame()));
    ASSERT_NE(step, nullptr);
    ToolSprite* tool = ToolSprite::create("images/ui/9.png", nullptr);
    ASSERT_NE(tool, nullptr);
    tool->setDelegate(step);
    tool->setDrag(true);
    tool->setTag(42);
    tool->setPosition(layout(300.f, 300.f));
    step->addToContentLayer(tool, 1);
    EXPECT_EQ(findByTag<ToolSprite>(step, 42), tool);
    EXPECT_EQ(findByTag<ToolSprite>(step, 43), nullptr);

    const engine::Point start = centreOf(tool);
    dragAlong({start, start + engine::Point(100.f, 0.f), start + engine::Point(100.f, 50.f)});
    EXPECT_NEAR(centreOf(tool).x, start.x + 100.f, 0.5f);
    EXPECT_NEAR(centreOf(tool).y, start.y + 50.f, 0.5f);

    press(centreOf(tool));
    moveTo(centreOf(tool) + engine::Point(-20.f, 0.f));
    cancel(centreOf(tool));
    EXPECT_NEAR(centreOf(tool).x, start.x + 80.f, 0.5f);
}

}  // namespace
