// The cooking frame: its buttons, the hand-over of steps and of the decoration stage behind the
// next button, finished steps kept hidden and deaf, the music button and the start-over
// question.
#include <cstdint>
#include <vector>

#include "Classes/DecorationLayer.h"
#include "Classes/EatScene.h"
#include "Classes/HomeScene.h"
#include "Classes/SceneManager.h"
#include "GameLayerFixture.h"
#include "engine/app/Settings.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace {

class GameLayerTest : public GameLayerFixture {};

// A device frame size paired with the visible design size expected from it.
struct FrameCase {
    engine::Size frame;
    engine::Size window;
};

class GameLayerFrameTest : public GameLayerFixture,
                           public ::testing::WithParamInterface<FrameCase> {
protected:
    // The frame size has to reach the base constructor. GetParam already works here because gtest
    // sets the parameter before it constructs the fixture.
    GameLayerFrameTest() : GameLayerFixture(GetParam().frame) {}
};

TEST_P(GameLayerFrameTest, FrameSitsInTheDesignAreaAndItsButtonsHugTheScreenCorners) {
    const engine::Size window = GetParam().window;
    GameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);

    engine::Sprite* background = layer->getBackground();
    EXPECT_EQ(background->getParent(), layer->getBackGroundLayer());
    EXPECT_EQ(background->getLocalZOrder(), 1);
    EXPECT_NEAR(background->getPositionX(), window.width / 2.f, 0.01f);
    EXPECT_NEAR(background->getPositionY(), window.height / 2.f, 0.01f);

    // World boxes have their origin at the bottom left, so the top edge is getMaxY. The button
    // must keep 10 units from the left and top edges whatever the window's shape.
    const engine::Rect music = layer->getMusicBtn()->getWorldBoundingBox();
    EXPECT_NEAR(music.getMinX(), 10.f, 0.01f);
    EXPECT_NEAR(music.getMaxY(), window.height - 10.f, 0.01f);
    EXPECT_EQ(layer->getMusicBtn()->getParent(), layer->getUILayer());
    EXPECT_EQ(layer->getMusicBtn()->getTag(), GameLayer::kMusicTag);

    ToolSprite* next = layer->getNextBtn();
    const engine::Rect nextBox = next->getWorldBoundingBox();
    // Measured from the right and bottom edges of the actual window, so a button placed at fixed
    // design coordinates would fail on the wider and taller shapes.
    EXPECT_NEAR(nextBox.getMaxX(), window.width - 10.f, 0.01f);
    EXPECT_NEAR(nextBox.getMinY(), 90.f, 0.01f);
    EXPECT_EQ(next->getLocalZOrder(), 100);
    EXPECT_EQ(next->getTag(), GameLayer::kNextTag);
    // Hidden and deaf are two separate settings on the sprite, and both must hold before a step is
    // ready.
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(next->isEventCancelled());

    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getParent(), layer->getContentLayer());
    EXPECT_EQ(layer->getPreparedStep(), nullptr);
    EXPECT_EQ(adCalls("BannerAds.show"), 1);
}

// The scale is the smaller of frame width / 960 and frame height / 640, and the window is the
// frame divided by it. For 1920x1080 that is min(2, 1.6875), giving 1137.78x640; for 1024x768 it
// is min(1.0667, 1.2), giving 960x720. So one shape is wider than the design area and one is
// taller.
INSTANTIATE_TEST_SUITE_P(
    ScreenShapes, GameLayerFrameTest,
    ::testing::Values(FrameCase{engine::Size(960.f, 640.f), engine::Size(960.f, 640.f)},
                      FrameCase{engine::Size(1920.f, 1080.f), engine::Size(1137.7778f, 640.f)},
                      FrameCase{engine::Size(1024.f, 768.f), engine::Size(960.f, 720.f)}));

TEST_F(GameLayerTest, NextButtonShowsOnlyForAStepThatWasBuilt) {
    GameLayer* layer = startGame();
    ToolSprite* next = layer->getNextBtn();

    // Not pressable while hidden: a tap where it would be changes nothing.
    tapNode(next);
    EXPECT_EQ(layer->getCurrentStep(), choice());
    EXPECT_TRUE(choice()->isVisible());

    // A null stands for a step or stage that could not be built. It is logged and the button stays
    // hidden, so the player cannot leave the current step for nothing.
    layer->doNextStep(nullptr);
    layer->OperateEndToDecoration(nullptr);
    EXPECT_FALSE(next->isVisible());
    EXPECT_FALSE(layer->isNextIsDecoration());
    EXPECT_TRUE(m_harness.log().contains("GameLayer::doNextStep: no step to show next"));
    EXPECT_TRUE(m_harness.log().contains(
        "GameLayer::OperateEndToDecoration: no decoration stage to show next"));

    // Handing over a step only stores it and reveals the button; the swap itself waits for the
    // press.
    layer->doNextStep(ProbeStep::create(layer, engine::Point(100.f, 100.f)));
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(next->isEventCancelled());
    // A later failure does not take the waiting step away.
    layer->doNextStep(nullptr);
    EXPECT_TRUE(next->isVisible());
    EXPECT_NE(layer->getPreparedStep(), nullptr);

    // Disabling the button both hides it and cancels its events, and showNextButton(true) has to
    // undo both, or a visible button would not react.
    layer->setNextButtonEnable(false);
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(next->isEventCancelled());
    layer->showNextButton(true);
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(next->isEventCancelled());
}

TEST_F(GameLayerTest, NextHidesTheFinishedStepBeforeThePreparedOneEnters) {
    GameLayer* layer = startGame();
    ChooseLayer* first = choice();
    // The probe is told which step precedes it, so that its onEnter can record whether that one
    // was already hidden at that moment. Looking after the press would show the final state but
    // not the order.
    ProbeStep* second = ProbeStep::create(layer, engine::Point(100.f, 100.f), first);
    layer->doNextStep(second);
    // A waiting step is not on the stage yet, so its onEnter has not run.
    EXPECT_FALSE(second->isRunning());

    pressNext();
    EXPECT_TRUE(second->m_bPreviousHiddenOnEnter);
    EXPECT_EQ(layer->getCurrentStep(), second);
    // The waiting slot is emptied on the swap, otherwise a second press could show the same step
    // again.
    EXPECT_EQ(layer->getPreparedStep(), nullptr);
    EXPECT_EQ(second->getParent(), layer->getContentLayer());
    EXPECT_EQ(second->getLocalZOrder(), 0);
    EXPECT_TRUE(second->isRunning());
    // The finished step stays, hidden but running.
    EXPECT_EQ(first->getParent(), layer->getContentLayer());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->isRunning());
    EXPECT_FALSE(layer->getNextBtn()->isVisible());
    EXPECT_TRUE(playedEffect("sounds/next.mp3"));
    // Only the content sub-layer holds the shown step now.
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

TEST_F(GameLayerTest, AStepHandedOverAgainReplacesTheOneWaiting) {
    GameLayer* layer = startGame();
    // The test's own reference keeps the step alive after the layer drops it, so its count and
    // parent can still be read.
    engine::RefPtr<ProbeStep> dropped(ProbeStep::create(layer, engine::Point(100.f, 100.f)));
    layer->doNextStep(dropped.get());
    layer->doNextStep(dropped.get());
    m_harness.step();
    // One reference is the test's and one the layer's: handing over the same step twice must
    // neither hold it twice nor let go of it.
    EXPECT_EQ(dropped->getReferenceCount(), 2u);
    ProbeStep* kept = ProbeStep::create(layer, engine::Point(100.f, 100.f));
    layer->doNextStep(kept);
    m_harness.step();
    // Back to the test's reference alone, so the replaced step was released and not merely
    // forgotten.
    EXPECT_EQ(dropped->getReferenceCount(), 1u);
    pressNext();
    EXPECT_EQ(layer->getCurrentStep(), kept);
    EXPECT_EQ(dropped->getParent(), nullptr);
}

TEST_F(GameLayerTest, FinishedStepsTakeNoTouchesWhileTheCurrentStepDoes) {
    GameLayer* layer = startGame();
    // The tools lie far apart, so a count on one probe can come only from the tap at its own
    // point.
    const engine::Point firstTool(200.f, 200.f);
    const engine::Point secondTool(700.f, 450.f);
    const engine::Point thirdTool(480.f, 320.f);
    ProbeStep* first = ProbeStep::create(layer, firstTool);
    layer->doNextStep(first);
    pressNext();
    ProbeStep* second = ProbeStep::create(layer, secondTool);
    layer->doNextStep(second);
    pressNext();
    m_harness.tap(firstTool);
    m_harness.tap(secondTool);
    // The first step is still in the content layer, running and with its tool in place. Being
    // hidden is what keeps the tap from it.
    EXPECT_EQ(first->m_iDowns, 0);
    EXPECT_EQ(second->m_iDowns, 1);

    ProbeStep* third = ProbeStep::create(layer, thirdTool);
    layer->doNextStep(third);
    pressNext();
    // Re-enabled by a late call-back of its own step, a hidden tool still hears nothing.
    second->m_pTool->cancelEvent(false);
    // Taps all three points again. Only the third count may rise; the second probe's single press
    // dates from before it was hidden.
    for (const engine::Point& at : {firstTool, secondTool, thirdTool}) {
        m_harness.tap(at);
    }
    EXPECT_EQ(first->m_iDowns, 0);
    EXPECT_EQ(second->m_iDowns, 1);
    EXPECT_EQ(third->m_iDowns, 1);
    // The frame's own buttons are in front of every step.
    tapNode(layer->getMusicBtn());
    // The volume dropping to zero proves that the tap reached the music button and was not taken
    // by a step beneath it.
    EXPECT_EQ(AudioHelp::getInstance()->getSoundVolume(), 0.f);
}

// Follows the flow state through its whole course: a step at work, a step prepared, the decoration
// prepared, added and showing, then eating and back. What the next button does depends on that
// state, so each change is checked next to the call that causes it.
TEST_F(GameLayerTest, LastStepHandsOverTheDecorationWhichLeadsToEating) {
    GameLayer* layer = startGame();
    ChooseLayer* last = choice();
    engine::RefPtr<ProbeStep> waiting(ProbeStep::create(layer, engine::Point(100.f, 100.f)));
    EXPECT_EQ(layer->getFlowState(), GameLayer::FlowState::kStepWorking);
    layer->doNextStep(waiting.get());
    EXPECT_EQ(layer->getFlowState(), GameLayer::FlowState::kStepPrepared);
    g_iProjectType = kProjectCakePop;
    DecorationLayer* deco = DecorationLayer::create(layer, recipes::current(), 3);
    // The decoration stage takes over from the step that was waiting. That step is released, which
    // is why its count is down to the test's own reference below.
    layer->OperateEndToDecoration(deco);
    // A step handed over after the decoration stage does not take its place.
    layer->doNextStep(waiting.get());
    // Handing over the same stage a second time must change nothing.
    layer->OperateEndToDecoration(deco);
    m_harness.step();
    EXPECT_EQ(layer->getFlowState(), GameLayer::FlowState::kDecorationPrepared);
    EXPECT_TRUE(layer->isNextIsDecoration());
    EXPECT_EQ(layer->getDecoration(), deco);
    EXPECT_EQ(layer->getPreparedStep(), nullptr);
    EXPECT_EQ(waiting->getReferenceCount(), 1u);
    EXPECT_TRUE(layer->getNextBtn()->isVisible());

    pressNext();
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(deco->getParent(), layer->getContentLayer());
    EXPECT_EQ(deco->getLocalZOrder(), 0);
    // The decoration stage is not a step: it joins the content layer, while the current step
    // remains the last one, now hidden.
    EXPECT_EQ(layer->getCurrentStep(), last);
    // The stage says it is showing when it enters, and shows next again.
    EXPECT_EQ(layer->getFlowState(), GameLayer::FlowState::kDecorationShowing);
    EXPECT_TRUE(layer->getNextBtn()->isVisible());
    // Until the stage says it is showing, next has nothing to show.
    layer->setDecorationShowing(false);
    EXPECT_EQ(layer->getFlowState(), GameLayer::FlowState::kDecorationAdded);
    pressNext();
    EXPECT_TRUE(m_harness.log().contains("GameLayer: next pressed with nothing to show"));
    // The ignored press is logged and adds nothing to the scene.
    EXPECT_EQ(running()->getChildrenCount(), 1u);

    layer->setDecorationShowing(true);
    EXPECT_EQ(layer->getFlowState(), GameLayer::FlowState::kDecorationShowing);
    layer->showNextButton(true);
    // Remembered so that the checks below can tell whether the same scene object is kept beneath
    // the eating scene and returned to.
    engine::Scene* cooking = running();
    pressNext();
    // The scene change is a timed fade, so the clock must run past its end before the new scene is
    // checked.
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    EXPECT_NE(dynamic_cast<EatScene*>(running()), nullptr);
    // Two scenes on the stack mean that eating was pushed on top. Had it replaced the cooking
    // scene, there would be no decoration stage to come back to.
    ASSERT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStack()[0].get(), cooking);

    // Back from eating: the decoration stage again, with the banner.
    m_ads.clearCalls();
    SceneManager::getInstance()->popScene();
    m_harness.step();
    EXPECT_EQ(running(), cooking);
    EXPECT_TRUE(deco->isRunning());
    EXPECT_TRUE(deco->isVisible());
    EXPECT_EQ(adCalls("BannerAds.show"), 1);
}

// A tool sprite reports every finger lifted off it: two on next open one eating scene.
TEST_F(GameLayerTest, TwoFingersOnNextLeaveForOneEatingScene) {
    GameLayer* layer = startGame();
    g_iProjectType = kProjectCakePop;
    layer->OperateEndToDecoration(DecorationLayer::create(layer, recipes::current(), 3));
    pressNext();
    ASSERT_EQ(layer->getFlowState(), GameLayer::FlowState::kDecorationShowing);
    // Both fingers lift off the same sprite, so next is reported twice. Acting on the second
    // report as well would push another eating scene and make the count 3.
    testsupport::twoFingerTapNode(m_harness, layer->getNextBtn());
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    EXPECT_NE(dynamic_cast<EatScene*>(running()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);

    // Back from eating, next leads there again.
    SceneManager::getInstance()->popScene();
    m_harness.step();
    // Whatever blocks the second finger must be lifted on return, or next would stay dead for the
    // rest of the game.
    EXPECT_EQ(layer->getFlowState(), GameLayer::FlowState::kDecorationShowing);
    pressNext();
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    EXPECT_NE(dynamic_cast<EatScene*>(running()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
}

// The name in the question is chosen by the global project type. A value without a treat of its
// own, such as 7, gets the same general wording as no project at all.
TEST_F(GameLayerTest, BackKeyAsksToStartOverWithTheTreatFinishedLast) {
    const struct {
        int projectType;
        const char* message;
    } cases[] = {
        {kProjectNone, "Do you want to start over with a new Yumbelle?"},
        {kProjectCakePop, "Do you want to start over with a new Cake Pop?"},
        {kProjectIceCream, "Do you want to start over with a new Ice Cream?"},
        {7, "Do you want to start over with a new Yumbelle?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectType);
        g_iProjectType = c.projectType;
        // Each case starts a new cooking scene, because a dialog still open from the case before
        // would keep the back key from asking again.
        GameLayer* layer = startGame();
        m_harness.pressBack();
        m_harness.step();
        Dialog* dialog = layer->getBackDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(backDialogText(), c.message);
        EXPECT_TRUE(layer->isDialogShowing());
        EXPECT_EQ(dialog->getParent(), layer->getUILayer());
        EXPECT_EQ(dialog->getLocalZOrder(), 9999);
        // The user data pointer carries a plain number and not an address, hence the cast through
        // intptr_t.
        EXPECT_EQ(reinterpret_cast<intptr_t>(dialog->getUserData()), 103);
        EXPECT_EQ(dialog->getButtons(), kDialogTwoButtons);
        // The layer itself receives the answer, so the dialog must not outlive it.
        EXPECT_EQ(dialog->getCallback(), layer);
        EXPECT_EQ(dialog->getContentLabel()->getColor(), (engine::Color3B{204, 76, 25}));
        EXPECT_EQ(dialog->getPositiveLabel()->getString(), "");
        EXPECT_EQ(dialog->getNegativeLabel()->getString(), "");
    }
}

TEST_F(GameLayerTest, BackKeyAsksOnceNoReArmsItAndYesGoesHome) {
    GameLayer* layer = startGame();
    m_harness.pressBack();
    m_harness.step();
    m_harness.pressBack();
    m_harness.step();
    int dialogs = 0;
    for (engine::Node* child : layer->getUILayer()->getChildren()) {
        // The comparison adds 1 for each child that is a Dialog. Counting children catches a
        // second dialog that getBackDialog alone would not reveal.
        dialogs += dynamic_cast<Dialog*>(child) != nullptr;
    }
    EXPECT_EQ(dialogs, 1);

    // No closes the dialog and clears both the flag and the pointer. If either were kept, the next
    // back press would find a question apparently still open and ask nothing.
    answerBackDialog(Dialog::kNegativeButtonTag);
    EXPECT_FALSE(layer->isDialogShowing());
    EXPECT_EQ(layer->getBackDialog(), nullptr);
    // The cast gives null for a scene of another type, so equality means that the cooking scene is
    // still the one running.
    EXPECT_EQ(dynamic_cast<GameScene*>(running()), running());

    m_harness.pressBack();
    m_harness.step();
    ASSERT_NE(layer->getBackDialog(), nullptr);
    answerBackDialog(Dialog::kPositiveButtonTag);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    // One scene on the stack: home takes the place of the cooking scene and is not pushed on top
    // of it, so the abandoned game cannot be returned to.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(GameLayerTest, EnteringAgainClosesABackDialogLeftOpen) {
    GameLayer* layer = startGame();
    m_harness.pressBack();
    m_harness.step();
    ASSERT_NE(layer->getBackDialog(), nullptr);
    // Leaves through the scene manager, because the open question is still unanswered when the
    // scene goes off stage.
    SceneManager::getInstance()->enterEatScene();
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    SceneManager::getInstance()->popScene();
    m_harness.step();
    // The same layer comes back, not a new one, so the dialog has to be cleared away on re-entry;
    // nothing is rebuilt that would lose it.
    EXPECT_EQ(game(), layer);
    EXPECT_FALSE(layer->isDialogShowing());
    EXPECT_EQ(layer->getBackDialog(), nullptr);
    // Clearing the pointer is not enough: the dialog node must also have left the UI layer, or it
    // would stay on screen with nobody tracking it.
    for (engine::Node* child : layer->getUILayer()->getChildren()) {
        EXPECT_EQ(dynamic_cast<Dialog*>(child), nullptr);
    }
    m_harness.pressBack();
    m_harness.step();
    EXPECT_NE(layer->getBackDialog(), nullptr);
}

TEST_F(GameLayerTest, MusicButtonMutesAndRestoresAndANewGameShowsTheMutedState) {
    GameLayer* layer = startGame();
    ToolSprite* music = layer->getMusicBtn();
    EXPECT_TRUE(shows(music, GameLayer::kMusicOnPicture));

    tapNode(music);
    AudioHelp* audio = AudioHelp::getInstance();
    EXPECT_TRUE(shows(music, GameLayer::kMusicOffPicture));
    EXPECT_EQ(audio->getSoundVolume(), 0.f);
    EXPECT_EQ(audio->getEffectVolume(), 0.f);
    // The fallback of -1 tells a missing key from a stored zero, so this shows that the muted
    // level was really saved.
    EXPECT_EQ(engine::Settings::getInstance()->getFloatForKey("musicVolume", -1.f), 0.f);
    EXPECT_EQ(engine::Settings::getInstance()->getFloatForKey("effectVolume", -1.f), 0.f);

    // A new cooking scene after muting, and one after a restart of the process.
    EXPECT_TRUE(shows(startGame()->getMusicBtn(), GameLayer::kMusicOffPicture));
    // Dropping both singletons imitates a restart: the muted state can then come only from what
    // was stored. The audio pointer is fetched again because the old object is gone.
    engine::Settings::resetInstance();
    AudioHelp::resetInstance();
    audio = AudioHelp::getInstance();
    layer = startGame();
    EXPECT_TRUE(shows(layer->getMusicBtn(), GameLayer::kMusicOffPicture));

    // A tap on a button that came up muted must restore both volumes, though no earlier level was
    // seen since the restart.
    tapNode(layer->getMusicBtn());
    EXPECT_TRUE(shows(layer->getMusicBtn(), GameLayer::kMusicOnPicture));
    EXPECT_EQ(audio->getSoundVolume(), 1.f);
    EXPECT_EQ(audio->getEffectVolume(), 1.f);
}

TEST_F(GameLayerTest, MusicButtonFollowsTheVolumeWhenTheFrameEntersAgain) {
    GameLayer* layer = startGame();
    SceneManager::getInstance()->enterEatScene();
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    // Changes the volume behind the button's back while the frame is off stage. The button has to
    // read the level again on entering, and it follows the music volume alone, since the effect
    // volume is not touched here.
    AudioHelp::getInstance()->setSoundVolume(0.f);
    SceneManager::getInstance()->popScene();
    m_harness.step();
    EXPECT_TRUE(shows(layer->getMusicBtn(), GameLayer::kMusicOffPicture));
}

TEST_F(GameLayerTest, ChangeBackGroundShowsTheNewPicture) {
    GameLayer* layer = startGame();
    layer->changeBackGround("images/bg_4.jpg");
    EXPECT_TRUE(shows(layer->getBackground(), "images/bg_4.jpg"));
}

TEST_F(GameLayerTest, HSBTextureIsTheRecolouredPictureOrNothing) {
    GameLayer* layer = startGame();
    const char* path = "images/ui/9.png";
    engine::Image* plain = engine::Image::createWithFile(path);
    ASSERT_NE(plain, nullptr);

    // Shifts of zero still give a texture, with the picture's own size; it serves as the reference
    // for the recoloured one.
    engine::Texture* same = layer->getHSBTexture(path, 0, 0, 0);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->getPixelsWide(), plain->getWidth());
    EXPECT_EQ(same->getPixelsHigh(), plain->getHeight());
    // Copied before the next call, so the comparison holds even if that call were to touch the
    // first texture.
    const std::vector<uint8_t> samePixels = same->getPendingPixels();

    engine::Texture* tinted = layer->getHSBTexture(path, 120, 0, -30);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->getPixelsWide(), plain->getWidth());
    EXPECT_NE(tinted->getPendingPixels(), samePixels);
    // Each set of shifts gets its own texture. Handing back the first one would show the wrong
    // colours wherever it is already in use.
    EXPECT_NE(tinted, same);

    // A picture that cannot be loaded gives null, as does a null path, so callers must check the
    // result before using it.
    EXPECT_EQ(layer->getHSBTexture("images/no such picture.png", 10, 0, 0), nullptr);
    EXPECT_EQ(layer->getHSBTexture(nullptr, 10, 0, 0), nullptr);
}

}  // namespace
