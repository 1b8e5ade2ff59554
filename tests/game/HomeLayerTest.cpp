// The home screen: its buttons, what happens each time it enters the stage, play through the ad
// wait, favourites, more games and the exit question.
#include <cmath>
#include <string>

#include "Classes/AdLoadingLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/FavScene.h"
#include "Classes/GameScene.h"
#include "Classes/LoadingScene.h"
#include "HomeFlowFixture.h"
#include "engine/app/Settings.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"

namespace {

using Call = engine::RecordingAudioPlayer::Call;

// Drives the home screen with simulated taps, key presses and frames, and checks the running
// scene, the ad wait, the log and the exit question. A test starts from startAtHome() or puts its
// own layer on the stage. It then acts and lets time pass, because scene changes and the wait's
// removal take effect in later frames. Play has two stages: endWaitWithoutAd() or a closing ad
// ends the wait, and finishFade() then brings the game in. The helpers look up home() on each
// call, as returnFromCooking() replaces the screen and makes earlier layer pointers stale.
class HomeLayerTest : public HomeFlowFixture {
protected:
    // Back from a trip to the cooking flow: a new home screen, as the start-over routes make.
    void returnFromCooking() {
        // The new home scene is running after this one step. The ad wait comes a frame later, so
        // tests that need it step once more.
        SceneManager::getInstance()->popToRootScene();
        m_harness.step();
    }

    // Fails the request of the type the wait asked for, then gives the wait two frames to take
    // itself down. After a tap on play the fade still has to be run out with finishFade().
    void endWaitWithoutAd() {
        m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
        m_harness.step(2);
    }

    // Finds the question by its type among the direct children of the UI layer. Null means either
    // no home screen or no dialog on it.
    Dialog* exitDialog() const {
        HomeLayer* layer = home();
        if (!layer) {
            return nullptr;
        }
        for (engine::Node* child : layer->getUILayer()->getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Adds 1 for each child that casts to Dialog. Unlike exitDialog() it does not check home(), so
    // a home screen must be running.
    int dialogCount() const {
        int count = 0;
        for (engine::Node* child : home()->getUILayer()->getChildren()) {
            count += dynamic_cast<Dialog*>(child) != nullptr;
        }
        return count;
    }

    // If there is no dialog, the assertion records a failure and leaves only this helper; the
    // calling test goes on. The 0.3 s lets the answer take effect before the caller looks at the
    // result.
    void answerExitDialog(int buttonTag) {
        Dialog* dialog = exitDialog();
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->getMenu()->getChildByTag(buttonTag));
        m_harness.advance(0.3f);
    }

    // Says only that the news was shown at least once since the log began; tests that care about
    // repeats count the entries instead.
    bool newsBlastShown() { return m_harness.log().contains("DeviceServices::showNewsBlast"); }
};

TEST_F(HomeLayerTest, TheButtonsStandWhereTheHomeScreenPutsThem) {
    startAtHome();
    HomeLayer* layer = home();
    ASSERT_NE(layer, nullptr);

    struct Button {
        ToolSprite* sprite;
        int tag;
        const char* picture;
        engine::Point position;
        bool scaleBtn;
    };
    // The gallery and more-games buttons stand 150 points to either side of play's x: 494.5 + 150
    // = 644.5 and 494.5 - 150 = 344.5. Play alone is not a scale button, as its scale belongs to
    // the pulse.
    const Button buttons[] = {
        {layer->getPlayBtn(),
         HomeLayer::kPlayTag,
         "images/ui/btn_play.png",
         {494.5f, 284.f},
         false},
        {layer->getFavBtn(), HomeLayer::kFavTag, "images/ui/btn_2.png", {644.5f, 60.5f}, true},
        {layer->getMoreBtn(), HomeLayer::kMoreTag, "images/ui/btn_8.png", {344.5f, 60.5f}, true},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.picture);
        ASSERT_NE(b.sprite, nullptr);
        EXPECT_EQ(b.sprite->getTag(), b.tag);
        EXPECT_TRUE(shows(b.sprite, b.picture));
        EXPECT_EQ(b.sprite->getPosition(), b.position);
        EXPECT_EQ(b.sprite->getAnchorPoint(), engine::Point(0.5f, 0.5f));
        EXPECT_EQ(b.sprite->getParent(), layer->getUILayer());
        EXPECT_EQ(b.sprite->getLocalZOrder(), 0);
        EXPECT_EQ(b.sprite->isScaleBtn(), b.scaleBtn);
        EXPECT_EQ(b.sprite->getDelegate(), static_cast<ToolSpriteDelegate*>(layer));
    }

    // The count is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(layer->getBackGroundLayer()->getChildrenCount(), 1u);
    auto* background =
        dynamic_cast<engine::Sprite*>(layer->getBackGroundLayer()->getChildren().front());
    EXPECT_TRUE(shows(background, "images/start_1136.jpg"));
    // Half of the 960 by 640 frame, so the picture is centred.
    EXPECT_EQ(background->getPosition(), engine::Point(480.f, 320.f));
    EXPECT_EQ(background->getLocalZOrder(), 1);

    EXPECT_EQ(m_harness.audio().getMusicPath(), "sounds/background.mp3");
    EXPECT_TRUE(m_harness.audio().isMusicLooping());
}

TEST_F(HomeLayerTest, PlayPulsesForEverOneSecondUpOneSecondDown) {
    startAtHome();
    ToolSprite* play = home()->getPlayBtn();
    // Read before any more time passes, so it is the resting scale that the later values are
    // measured against.
    const float start = play->getScale();
    m_harness.advance(1.f);
    EXPECT_NEAR(play->getScale(), start * 1.2f, 0.01f);
    m_harness.advance(1.f);
    EXPECT_NEAR(play->getScale(), start, 0.01f);
    // Thirteen seconds in all: six full pulses of two seconds and one more second, which puts the
    // scale at its top again.
    m_harness.advance(11.f);
    EXPECT_NEAR(play->getScale(), start * 1.2f, 0.01f);
}

TEST_F(HomeLayerTest, FirstStartShowsLoadingThenHomeWithTheNewsAndNoAdWait) {
    SceneManager::getInstance()->enterLoadingScene();
    m_harness.advance(1.4f);
    ASSERT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    EXPECT_FALSE(newsBlastShown());

    m_harness.advance(0.1f);
    m_harness.step();
    ASSERT_NE(home(), nullptr);
    // The flag is class-wide and outlives this screen, so a later home screen in the same run
    // finds it already cleared.
    EXPECT_FALSE(HomeLayer::s_bFirstHome);
    EXPECT_EQ(m_harness.log().count("DeviceServices::showNewsBlast"), 1u);
    EXPECT_EQ(adCalls("BannerAds.remove"), 1);
    // A wait would appear within a frame or so of entering, so three frames are enough to show
    // that none is coming.
    m_harness.step(3);
    EXPECT_EQ(waitLayer(), nullptr);
    EXPECT_EQ(adCalls("CrosspromoAds.show"), 0);
}

TEST_F(HomeLayerTest, ReturningFromCookingWaitsForACrossPromotionOverTheScene) {
    startAtHome();
    returnFromCooking();
    ASSERT_NE(home(), nullptr);
    // Still 1 after the second home screen: the news belongs to the first start and is not
    // repeated on a return.
    EXPECT_EQ(m_harness.log().count("DeviceServices::showNewsBlast"), 1u);
    m_harness.step();
    AdLoadingLayerBase* wait = waitLayer();
    ASSERT_NE(dynamic_cast<AdLoadingLayer*>(wait), nullptr);
    // This wait hangs on the scene itself at order 1000, above the home layer, whereas the one
    // started by play has order 0.
    EXPECT_EQ(wait->getParent(), running());
    EXPECT_EQ(wait->getLocalZOrder(), 1000);
    EXPECT_EQ(wait->getRequestedType(), ADS_TYPE_CROSSPROMO);
    endWaitWithoutAd();
    EXPECT_EQ(waitLayer(), nullptr);
    EXPECT_NE(home(), nullptr);
}

TEST_F(HomeLayerTest, BackFromFavouritesThereIsNoWaitButTheNextReturnFromCookingHasOne) {
    startAtHome();
    // The reference keeps the scene alive, so the later comparison cannot be fooled by a new scene
    // at a reused address, and the layer pointer taken from it stays valid.
    engine::RefPtr<engine::Scene> homeScene = running();
    HomeLayer* first = home();
    tapNode(first->getFavBtn());
    finishFade();
    ASSERT_NE(dynamic_cast<FavScene*>(running()), nullptr);
    // The gallery marks the visit as it enters; the buttons may have been left disabled.
    engine::Settings::getInstance()->setBoolForKey(HomeLayer::kFavKey, true);
    first->getFavBtn()->cancelEvent(true);
    first->getMoreBtn()->cancelEvent(true);

    SceneManager::getInstance()->popScene();
    m_harness.step(3);
    ASSERT_EQ(running(), homeScene.get());
    EXPECT_EQ(waitLayer(), nullptr);
    // The default is true, so reading false proves that false was written; a key that had merely
    // been erased would read true.
    EXPECT_FALSE(engine::Settings::getInstance()->getBoolForKey(HomeLayer::kFavKey, true));
    // Dropping the settings object makes the next read go through a new one, so the cleared mark
    // must have been stored outside the old object.
    engine::Settings::resetInstance();
    EXPECT_FALSE(engine::Settings::getInstance()->getBoolForKey(HomeLayer::kFavKey, true));
    EXPECT_FALSE(first->getFavBtn()->isEventCancelled());
    EXPECT_FALSE(first->getMoreBtn()->isEventCancelled());

    // The mark excuses one entry only: with it cleared, the next new home screen raises the wait
    // again.
    returnFromCooking();
    m_harness.step();
    EXPECT_NE(waitLayer(), nullptr);
}

// Two fingers on the gallery button, lifted one after the other, open one gallery: a second
// one under it would still list a favourite deleted in the first.
TEST_F(HomeLayerTest, TwoFingersOnTheGalleryButtonOpenOneGallery) {
    startAtHome();
    HomeLayer* first = home();
    testsupport::twoFingerTapNode(m_harness, first->getFavBtn());
    finishFade();
    ASSERT_NE(dynamic_cast<FavScene*>(running()), nullptr);
    // Home and one gallery; a second gallery from the other finger would make it three.
    EXPECT_EQ(director()->getSceneCount(), 2u);

    // Back home, the button opens the gallery again.
    SceneManager::getInstance()->popScene();
    m_harness.step(3);
    ASSERT_EQ(home(), first);
    tapNode(first->getFavBtn());
    finishFade();
    EXPECT_NE(dynamic_cast<FavScene*>(running()), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 2u);
}

TEST_F(HomeLayerTest, PlayRunsTheWaitAndEntersTheGameWhenItEnds) {
    startAtHome();
    tapNode(home()->getPlayBtn());
    const auto effects = m_harness.audio().recordsOf(Call::PlayEffect);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back().path, "sounds/start.mp3");
    AdLoadingLayerBase* wait = waitLayer();
    ASSERT_NE(dynamic_cast<AdLoadingLayer*>(wait), nullptr);
    EXPECT_EQ(wait->getLocalZOrder(), 0);
    // The callback is class-wide too. Being set, it is what the end of the wait has to call.
    EXPECT_TRUE(static_cast<bool>(AdLoadingLayerBase::loadingDoneCallback));

    endWaitWithoutAd();
    EXPECT_EQ(waitLayer(), nullptr);
    finishFade();
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
    // The game lies on top of the home scene instead of replacing it.
    EXPECT_EQ(director()->getSceneCount(), 2u);
}

TEST_F(HomeLayerTest, TouchesDoNotReachTheButtonsWhileTheWaitIsUp) {
    startAtHome();
    returnFromCooking();
    m_harness.step();
    ASSERT_NE(waitLayer(), nullptr);
    tapNode(home()->getFavBtn());
    // Allows the time a gallery fade would need. Checked straight after the tap, home would still
    // be running even if the touch had got through.
    finishFade();
    EXPECT_NE(home(), nullptr);
}

TEST_F(HomeLayerTest, PlayDuringTheSwallowedRequestStaysHomeAndTheNextTapStartsTheGame) {
    startAtHome();
    // A full-screen ad closed just now: the next request only re-arms the flow.
    AdLoadingLayerBase::s_AndroidForeGroundFlag = false;
    tapNode(home()->getPlayBtn());
    m_harness.step(10);
    EXPECT_EQ(waitLayer(), nullptr);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // The swallowed request has set the flag back, which is why the second tap below raises a
    // wait.
    EXPECT_TRUE(AdLoadingLayerBase::s_AndroidForeGroundFlag);

    tapNode(home()->getPlayBtn());
    ASSERT_NE(waitLayer(), nullptr);
    endWaitWithoutAd();
    finishFade();
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
}

TEST_F(HomeLayerTest, PlayWithAnAdReadyEntersTheGameOnlyAfterTheAdCloses) {
    startAtHome();
    m_ads.setReady(ADS_TYPE_CROSSPROMO, true);
    m_ads.setExpandOnShow(true);
    tapNode(home()->getPlayBtn());
    // The open ad holds the wait up however long it stays; only collapse() lets the flow go on.
    m_harness.advance(6.f);
    EXPECT_NE(waitLayer(), nullptr);
    EXPECT_NE(home(), nullptr);
    m_ads.collapse(ADS_TYPE_CROSSPROMO);
    m_harness.step();
    finishFade();
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
}

TEST_F(HomeLayerTest, MoreGamesOpensThePlatformPage) {
    startAtHome();
    tapNode(home()->getMoreBtn());
    EXPECT_TRUE(m_harness.log().contains("more games: no store on the desktop"));
    EXPECT_NE(home(), nullptr);
    EXPECT_EQ(waitLayer(), nullptr);
}

TEST_F(HomeLayerTest, BackKeyAsksBeforeExitingAndASecondPressDoesNothing) {
    startAtHome();
    m_harness.pressBack();
    EXPECT_TRUE(home()->isExitDialogShowing());
    ASSERT_EQ(dialogCount(), 1);
    Dialog* dialog = exitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    // The number is carried in the pointer value itself and does not point to anything.
    EXPECT_EQ(dialog->getUserData(), reinterpret_cast<void*>(103));
    EXPECT_EQ(dialog->getButtons(), kDialogTwoButtons);
    EXPECT_EQ(dialog->getCallback(), static_cast<DialogCallback*>(home()));
    EXPECT_EQ(dialog->getContentLabel()->getString(), "Are you sure you want to exit the game?");
    EXPECT_EQ(dialog->getContentLabel()->getColor(), (engine::Color3B{204, 76, 25}));

    m_harness.pressBack();
    m_harness.step();
    EXPECT_EQ(dialogCount(), 1);
}

TEST_F(HomeLayerTest, NoClosesTheExitQuestionAndReArmsTheBackKey) {
    startAtHome();
    m_harness.pressBack();
    m_harness.step();
    answerExitDialog(Dialog::kNegativeButtonTag);
    EXPECT_EQ(dialogCount(), 0);
    EXPECT_FALSE(home()->isExitDialogShowing());
    EXPECT_FALSE(director()->isEndRequested());

    m_harness.pressBack();
    EXPECT_EQ(dialogCount(), 1);
}

// A home screen whose first exit question cannot be made.
class HomeWithFailingDialog : public HomeLayer {
public:
    // A create() inherited from HomeLayer would build a plain HomeLayer, without the failing
    // makeExitDialog().
    static HomeWithFailingDialog* create() {
        auto* layer = new HomeWithFailingDialog();
        return engine::autoreleaseIf(layer, layer->init());
    }

    // With 1, the first back press gets no dialog and the second gets the real one.
    int m_iFailuresLeft = 1;

protected:
    Dialog* makeExitDialog() override {
        if (m_iFailuresLeft > 0) {
            --m_iFailuresLeft;
            return nullptr;
        }
        return HomeLayer::makeExitDialog();
    }
};

TEST_F(HomeLayerTest, AnExitQuestionThatCannotBeMadeLeavesTheBackKeyWorking) {
    // Built by hand because the usual start would bring in an ordinary home screen. home() still
    // finds this layer, since it derives from HomeLayer.
    engine::Scene* scene = engine::Scene::create();
    HomeWithFailingDialog* layer = HomeWithFailingDialog::create();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    director()->runWithScene(scene);
    m_harness.step();

    m_harness.pressBack();
    // If the flag stayed set after the failure, the next press would count as a repeat and be
    // ignored.
    EXPECT_FALSE(layer->isExitDialogShowing());
    EXPECT_EQ(dialogCount(), 0);
    EXPECT_TRUE(m_harness.log().contains("HomeLayer: the exit question could not be made"));

    m_harness.pressBack();
    EXPECT_TRUE(layer->isExitDialogShowing());
    EXPECT_EQ(dialogCount(), 1);
}

TEST_F(HomeLayerTest, YesEndsTheProgram) {
    startAtHome();
    m_harness.pressBack();
    m_harness.step();
    answerExitDialog(Dialog::kPositiveButtonTag);
    // The end is only requested, so the test keeps running and can read the flag.
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(HomeLayerTest, OtherKeysAreIgnored) {
    startAtHome();
    // Goes straight to the dispatcher because pressBack() can send only the back key.
    director()->getEventDispatcher()->dispatchKeyReleased(engine::kKeyCodeBack + 1);
    EXPECT_FALSE(home()->isExitDialogShowing());
    EXPECT_EQ(dialogCount(), 0);
}

}  // namespace
