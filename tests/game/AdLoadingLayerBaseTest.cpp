// The wait for a full-screen ad, run on the scripted ad back end with a fixed clock and fixed
// frame steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ProcessState.h"
#include "Classes/ads/AdLoadingLayerBase.h"
#include "Classes/ads/AdsManager.h"
#include "DesktopAdsBackend.h"
#include "ScriptedAdsBackend.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// 50 frames a second, so that frames and clock microseconds stay whole numbers.
constexpr float kFrame = 0.02f;
// Must stay equal to kFrame in microseconds: 50 frames of 20000 make exactly one second of the
// clock, which the frame counts below rely on.
constexpr int64_t kFrameMicros = 20000;
constexpr int kFramesPerSecond = 50;

// Counts how many layers were set up and destroyed, so tests can tell a reused layer from a new
// one and notice one that was not freed.
class WaitLayer : public AdLoadingLayerBase {
public:
    static WaitLayer* create() { return engine::createAutoreleased<WaitLayer>(); }
    static int s_created;
    static int s_destroyed;

    bool init() override {
        // Counted after the base has succeeded, so a failed init does not show up as a created
        // layer.
        if (!AdLoadingLayerBase::init()) {
            return false;
        }
        ++s_created;
        return true;
    }
    ~WaitLayer() override { ++s_destroyed; }
};
int WaitLayer::s_created = 0;
int WaitLayer::s_destroyed = 0;

// Stands for a layer whose creation fails: showLoading calls create on the type it is given and
// gets null.
class BrokenLayer : public AdLoadingLayerBase {
public:
    static BrokenLayer* create() { return nullptr; }
};

// Gives each test the scripted back end, a running scene and a clock that moves only when stepped.
// SetUp and TearDown can be called again within a test, but they do not reset m_done or the calls
// recorded by m_ads.
class AdLoadingLayerBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameProcessState();
        AdsManager::getInstance()->setBackend(&m_ads);
        WaitLayer::s_created = 0;
        WaitLayer::s_destroyed = 0;
        // Starts on a whole second. The first step brings it to 1000.02, which is when a request
        // made right after SetUp asks for its ad.
        engine::Clock::setFixed({1000, 0});
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
    }

    void TearDown() override {
        resetGameProcessState();
        engine::Clock::useSystemClock();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame runs, so code inside the frame already sees the new
            // time.
            engine::Clock::advance(kFrameMicros);
            engine::Director::getInstance()->mainLoop(kFrame);
        }
    }

    // Asks for a cross-promotion wait the way the game does, with a call-back that counts.
    void request(int zOrder = 0, engine::Node* parent = nullptr) {
        // The layer is made a frame later, so a call-back set after this call is still in time.
        // Setting it replaces one left by an earlier request; tests that want to keep the old one
        // call showLoading directly.
        AdLoadingLayerBase::showLoading<WaitLayer>(true, parent, zOrder);
        AdLoadingLayerBase::loadingDoneCallback = [this]() { ++m_done; };
    }

    // Steps until the waiting layer has gone; the number of frames, or -1 after `limit`.
    int framesUntilGone(int limit) {
        // Looks after each frame, so the result counts the frame in which the layer went.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (!AdLoadingLayerBase::s_currentInstance) {
                return i;
            }
        }
        return -1;
    }

    AdLoadingLayerBase* layer() const { return AdLoadingLayerBase::s_currentInstance; }

    // Counts what was asked of the back end, not what appeared: a refused show is counted too.
    int showCalls(const std::string& kind) const {
        int count = 0;
        for (const std::string& call : m_ads.getCalls()) {
            count += call == kind + ".show";
        }
        return count;
    }

    ScriptedAdsBackend m_ads;
    engine::Scene* m_scene = nullptr;
    int m_done = 0;
};

TEST_F(AdLoadingLayerBaseTest, TheLayerAppearsOnTheNextFrameAndAsksForTheAd) {
    request(1000);
    // The request is held as a pending action until the next frame; until then there is neither a
    // layer nor a call to the back end.
    EXPECT_NE(AdLoadingLayerBase::s_adShowAction, nullptr);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(showCalls("CrosspromoAds"), 0);

    step();
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(AdLoadingLayerBase::s_adShowAction, nullptr);
    // No parent was given, so the layer goes into the running scene.
    EXPECT_EQ(layer()->getParent(), m_scene);
    EXPECT_EQ(layer()->getLocalZOrder(), 1000);
    EXPECT_EQ(layer()->getRequestedType(), ADS_TYPE_CROSSPROMO);
    EXPECT_EQ(AdsManager::getInstance()->getDelegate(), layer());
    EXPECT_EQ(showCalls("CrosspromoAds"), 1);
    // The scripted back end has no ad ready, so it refuses. The layer remembers this and may ask
    // again when a load arrives.
    EXPECT_TRUE(layer()->isShowRefused());
    EXPECT_FLOAT_EQ(layer()->getLoadingMaxTime(), 5.f);
    EXPECT_FLOAT_EQ(layer()->getLoadingMinTime(), 0.f);
}

TEST_F(AdLoadingLayerBaseTest, InterstitialRequestAsksForAnInterstitialUnderTheGivenParent) {
    engine::Layer* parent = engine::Layer::create();
    m_scene->addChild(parent);
    AdLoadingLayerBase::showLoading<WaitLayer>(false, parent, 7);
    step();
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->getParent(), parent);
    EXPECT_EQ(layer()->getLocalZOrder(), 7);
    EXPECT_EQ(layer()->getRequestedType(), ADS_TYPE_INTERSTITIAL);
    EXPECT_EQ(showCalls("InterstitialAds"), 1);
}

TEST_F(AdLoadingLayerBaseTest, AnAdReadyAtOnceKeepsTheLayerUntilItCloses) {
    // Ready and expanding on show means that the ad comes up within the call, in the same frame in
    // which the layer is made.
    m_ads.setReady(ADS_TYPE_CROSSPROMO, true);
    m_ads.setExpandOnShow(true);
    request();
    step();
    ASSERT_NE(layer(), nullptr);
    EXPECT_TRUE(layer()->isAdShowing());
    EXPECT_TRUE(layer()->isAdSettled());
    EXPECT_FALSE(layer()->isShowRefused());

    // Long past the longest wait, the ad is still up: the wait only marks itself finished.
    step(10 * kFramesPerSecond);
    ASSERT_NE(layer(), nullptr);
    // The check found the wait over but the ad still up, so the end is left to the close event.
    EXPECT_TRUE(layer()->isFinishOnCollapse());
    EXPECT_EQ(m_done, 0);

    m_ads.collapse(ADS_TYPE_CROSSPROMO);
    // The close does not run the call-back from inside the ad event; it is put off to the next
    // frame.
    EXPECT_EQ(m_done, 0);
    step();
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    EXPECT_EQ(AdsManager::getInstance()->getDelegate(), nullptr);
    EXPECT_EQ(WaitLayer::s_destroyed, 1);
    // A close that ends the wait does not swallow the next request.
    EXPECT_TRUE(AdLoadingLayerBase::s_AndroidForeGroundFlag);
}

TEST_F(AdLoadingLayerBaseTest, ALoadFailureEndsTheWaitOnTheNextFrames) {
    request();
    step();
    ASSERT_NE(layer(), nullptr);
    // The failure settles the wait. With the minimum wait at 0, the next check may end it.
    m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
    EXPECT_TRUE(layer()->isAdSettled());
    step();  // the check sees the settled ad and hands the end over to the next frame
    EXPECT_NE(layer(), nullptr);
    EXPECT_EQ(m_done, 0);
    step();
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(m_done, 1);
}

TEST_F(AdLoadingLayerBaseTest, EventsOfOtherKindsDoNotSettleTheWait) {
    request();
    step();
    // Neither event is of the requested kind. Had one of them settled the wait, the layer would be
    // gone two frames later, well before the second below has passed.
    m_ads.fail(ADS_TYPE_INTERSTITIAL, "no fill");
    m_ads.expand(ADS_TYPE_REWARDED);
    EXPECT_FALSE(layer()->isAdSettled());
    EXPECT_FALSE(layer()->isAdShowing());
    step(kFramesPerSecond);
    EXPECT_NE(layer(), nullptr);
    EXPECT_EQ(m_done, 0);
}

TEST_F(AdLoadingLayerBaseTest, WithoutAnyAnswerTheWaitEndsAfterFiveWholeSecondsOfTheClock) {
    // Only whole seconds of the clock count, so the real wait lies between four and five
    // seconds depending on where in its second the ad was asked for. The layer asks one frame
    // after the request, and goes one frame after the check that ends the wait.
    struct Case {
        int64_t requestMicros;
        int expectedFrames;
    };
    // In the first case the ad is asked for at 2000.02, the check at 2005.00 is frame 250 and the
    // layer goes in frame 251. In the second it is asked for at 2000.99998. Frame 201 still falls
    // just short of 2005, frame 202 ends the wait and the layer goes in frame 203, or 4 * 50 + 3.
    const Case cases[] = {
        {0, 5 * kFramesPerSecond + 1},                            // asked at .02: 4.98 s
        {1000000 - kFrameMicros - 20, 4 * kFramesPerSecond + 3},  // asked at .99998: 4.02 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestMicros);
        // Each case sets the clock anew, because the position within the second is what decides
        // the number of frames.
        engine::Clock::setFixed({2000, c.requestMicros});
        m_done = 0;
        request();
        const int frames = framesUntilGone(10 * kFramesPerSecond);
        EXPECT_EQ(frames, c.expectedFrames);
        EXPECT_EQ(m_done, 1);
    }
}

TEST_F(AdLoadingLayerBaseTest, AnAdClosedBeforeTheCheckEndsTheWaitAndArmsTheSwallow) {
    request();
    step();
    m_ads.expand(ADS_TYPE_CROSSPROMO);  // a late ad, without a load event
    EXPECT_TRUE(layer()->isAdShowing());
    m_ads.collapse(ADS_TYPE_CROSSPROMO);  // closed before the wait was over
    EXPECT_FALSE(layer()->isAdShowing());
    // The layer had not yet been marked to finish on the close, so the close counts as a return
    // from an ad and the next request will be swallowed.
    EXPECT_FALSE(AdLoadingLayerBase::s_AndroidForeGroundFlag);
    // One frame for the check that sees the settled ad, one for the end itself.
    step(2);
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(AdLoadingLayerBaseTest, ALateLoadShowsTheAdOnceAndTheLayerWaitsForItsClose) {
    request();
    step();
    EXPECT_TRUE(layer()->isShowRefused());
    // Set after the first show was refused, so that the second one, made on the load event, brings
    // the ad up.
    m_ads.setExpandOnShow(true);
    m_ads.load(ADS_TYPE_CROSSPROMO);
    EXPECT_EQ(showCalls("CrosspromoAds"), 2);
    EXPECT_TRUE(layer()->isAdShowing());
    // The network fetching its next ad while this one is up shows nothing more.
    m_ads.load(ADS_TYPE_CROSSPROMO);
    EXPECT_EQ(showCalls("CrosspromoAds"), 2);

    // Within this second the check sees the ad up and marks the layer to finish on its close. That
    // is why one frame is enough after the collapse, where an unmarked layer needs two.
    step(kFramesPerSecond);
    EXPECT_NE(layer(), nullptr);
    m_ads.collapse(ADS_TYPE_CROSSPROMO);
    step();
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(AdLoadingLayerBaseTest, ALoadEventWithoutARefusedShowShowsNothing) {
    // Ready, but not set to expand: the show is accepted without an ad appearing. A load event
    // must not lead to a second show, as that is kept for a refused one.
    m_ads.setReady(ADS_TYPE_CROSSPROMO, true);
    request();
    step();
    EXPECT_FALSE(layer()->isShowRefused());
    m_ads.load(ADS_TYPE_CROSSPROMO);
    EXPECT_EQ(showCalls("CrosspromoAds"), 1);
}

TEST_F(AdLoadingLayerBaseTest, TheMinimumWaitHoldsASettledLayer) {
    request();
    step();
    // The ad settles at once, so the minimum alone holds the layer. It is compared in whole
    // seconds too: 1002 less 1000 gives 2.
    layer()->setLoadingMinTime(2.f);
    m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
    // Asked at 1000.02 s: the check at 1002.00 s, 99 frames on, ends it, and the layer goes
    // one frame later.
    const int frames = framesUntilGone(5 * kFramesPerSecond);
    EXPECT_EQ(frames, 2 * kFramesPerSecond);
    EXPECT_EQ(m_done, 1);
}

TEST_F(AdLoadingLayerBaseTest, ARequestWhileAFullScreenAdIsUpCreatesNothingAndKeepsTheCallBack) {
    // The manager learns of this ad from the back end, without any layer, and turns requests down
    // while it is up.
    m_ads.expand(ADS_TYPE_INTERSTITIAL);
    ASSERT_TRUE(AdsManager::getInstance()->isFullScreenShowing());
    request();
    EXPECT_EQ(AdLoadingLayerBase::s_adShowAction, nullptr);
    step(3);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(m_done, 0);
    // The refused request did not touch the call-back, which was set after it and now waits for
    // whichever layer ends next.
    EXPECT_TRUE(static_cast<bool>(AdLoadingLayerBase::loadingDoneCallback));

    // The call-back left behind runs when a later wait ends.
    m_ads.collapse(ADS_TYPE_INTERSTITIAL);
    // Called directly, because request() would set a fresh call-back and hide whether the old one
    // was kept.
    AdLoadingLayerBase::showLoading<WaitLayer>(true, nullptr, 0);
    step();
    m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
    step(2);
    EXPECT_EQ(m_done, 1);
}

TEST_F(AdLoadingLayerBaseTest, TheFirstRequestAfterAnAdClosedIsSwallowed) {
    request();
    step();
    // A full-screen ad of another kind closes while the layer listens.
    m_ads.collapse(ADS_TYPE_INTERSTITIAL);
    // The kind does not matter here: a close of another kind does not settle the wait, yet it
    // still arms the swallow.
    EXPECT_FALSE(AdLoadingLayerBase::s_AndroidForeGroundFlag);
    m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
    step(2);
    ASSERT_EQ(layer(), nullptr);
    ASSERT_EQ(m_done, 1);

    AdLoadingLayerBase::showLoading<WaitLayer>(true, nullptr, 0);
    // The swallowed request uses the flag up. It schedules nothing, so just one request is lost
    // for each arming.
    EXPECT_TRUE(AdLoadingLayerBase::s_AndroidForeGroundFlag);
    EXPECT_EQ(AdLoadingLayerBase::s_adShowAction, nullptr);
    // Adds 10 rather than 1, so that the final 11 shows which call-back ran and that each ran
    // once.
    AdLoadingLayerBase::loadingDoneCallback = [this]() { m_done += 10; };
    step(3);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(m_done, 1);

    // The next request proceeds, and the call-back left by the swallowed one runs at its end.
    AdLoadingLayerBase::showLoading<WaitLayer>(true, nullptr, 0);
    step();
    ASSERT_NE(layer(), nullptr);
    m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
    step(2);
    EXPECT_EQ(m_done, 11);
}

TEST_F(AdLoadingLayerBaseTest, ASecondRequestRestartsTheExistingLayer) {
    request();
    // The ad was asked for at 1000.02 and the clock now stands at 1003.00.
    step(kFramesPerSecond * 3);  // three whole seconds into the wait
    AdLoadingLayerBase* first = layer();
    ASSERT_NE(first, nullptr);
    m_ads.fail(ADS_TYPE_INTERSTITIAL, "ignored");

    AdLoadingLayerBase::showLoading<WaitLayer>(false, nullptr, 0);
    step();
    // The same object is used again and takes on the new kind; a second layer would leave two in
    // the scene.
    EXPECT_EQ(layer(), first);
    EXPECT_EQ(WaitLayer::s_created, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
    EXPECT_EQ(first->getRequestedType(), ADS_TYPE_INTERSTITIAL);
    EXPECT_EQ(showCalls("InterstitialAds"), 1);
    // The clock starts again: five more whole seconds, not two.
    const int frames = framesUntilGone(10 * kFramesPerSecond);
    // The restart is at 1003.02, so the wait ends at 1008.00 and the layer goes 250 frames on.
    // Without a restart it would end near 1005, after about 100 frames.
    EXPECT_GT(frames, 4 * kFramesPerSecond);
    EXPECT_EQ(m_done, 1);
}

TEST_F(AdLoadingLayerBaseTest, TwoRequestsInOneFrameMakeOneLayer) {
    request();
    request();
    step();
    EXPECT_EQ(WaitLayer::s_created, 1);
    // Both requests reach the back end, but the second finds the layer of the first and restarts
    // it.
    EXPECT_EQ(showCalls("CrosspromoAds"), 2);
    EXPECT_EQ(AdLoadingLayerBase::s_adShowAction, nullptr);
}

TEST_F(AdLoadingLayerBaseTest, LeavingTheStageInAnyStateCancelsTheCallBack) {
    enum class State { Waiting, AdOnScreen, FinishingOnClose, DonePending, RestartPending };
    const State states[] = {State::Waiting, State::AdOnScreen, State::FinishingOnClose,
                            State::DonePending, State::RestartPending};
    for (State state : states) {
        SCOPED_TRACE(static_cast<int>(state));
        // The test framework runs these once around the whole test, so each state gets its fresh
        // start by hand.
        TearDown();
        SetUp();
        request();
        step();
        ASSERT_NE(layer(), nullptr);
        switch (state) {
            case State::Waiting:
                break;
            case State::AdOnScreen:
                m_ads.expand(ADS_TYPE_CROSSPROMO);
                break;
            case State::FinishingOnClose:
                m_ads.expand(ADS_TYPE_CROSSPROMO);
                // One frame lets the check see the ad and mark the layer; without it this would be
                // the same state as AdOnScreen.
                step();
                ASSERT_TRUE(layer()->isFinishOnCollapse());
                break;
            case State::DonePending:
                m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
                // The check has seen the failure and put the end off to the next frame, so the
                // layer is removed with its call-back about to run.
                step();
                break;
            case State::RestartPending:
                AdLoadingLayerBase::showLoading<WaitLayer>(true, nullptr, 0);
                ASSERT_NE(AdLoadingLayerBase::s_adShowAction, nullptr);
                break;
        }
        // m_ads serves all five rounds and keeps its calls, so the count is compared with the one
        // before the removal and not with a fixed number.
        const int showsBefore = showCalls("CrosspromoAds");
        layer()->removeFromParent();
        EXPECT_FALSE(static_cast<bool>(AdLoadingLayerBase::loadingDoneCallback));
        EXPECT_EQ(AdLoadingLayerBase::s_adShowAction, nullptr);
        m_ads.collapse(ADS_TYPE_CROSSPROMO);
        // Six seconds are more than the longest wait of five, so a timer or action left running
        // would show itself.
        step(6 * kFramesPerSecond);
        EXPECT_EQ(m_done, 0);
        EXPECT_EQ(layer(), nullptr);
        EXPECT_EQ(WaitLayer::s_destroyed, 1);
        EXPECT_EQ(showCalls("CrosspromoAds"), showsBefore);
        EXPECT_EQ(AdsManager::getInstance()->getDelegate(), nullptr);
    }
}

TEST_F(AdLoadingLayerBaseTest, AReplacedSceneTakesTheWaitWithIt) {
    request();
    step();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The director changes scenes within this frame; the layer goes with the old scene and its
    // call-back is dropped, not run.
    step();
    EXPECT_EQ(layer(), nullptr);
    step(6 * kFramesPerSecond);
    EXPECT_EQ(m_done, 0);
    EXPECT_EQ(WaitLayer::s_destroyed, 1);
}

TEST_F(AdLoadingLayerBaseTest, OnTheDesktopTheRefusalFailsOnTheNextFrameAndTheWaitEnds) {
    // Takes the place of the scripted back end. It refuses the show and reports the failure a
    // frame later, not from inside the call.
    DesktopAdsBackend::install();
    request();
    step();  // the layer asks and is refused
    ASSERT_NE(layer(), nullptr);
    EXPECT_FALSE(layer()->isAdSettled());
    // The order within the frame matters: the failure comes before the check, so one more frame is
    // enough to end the wait.
    step();  // the failure arrives, then the check ends the wait
    EXPECT_TRUE(layer()->isAdSettled());
    step();
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(m_done, 1);
    AdsManager::getInstance()->setBackend(&m_ads);
}

TEST_F(AdLoadingLayerBaseTest, TheLayerSwallowsEveryTouch) {
    int behind = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so the count rises once for each touch that gets this far.
    listener->onTouchBegan = [&behind](engine::Touch*) {
        ++behind;
        return true;
    };
    auto* under = engine::Layer::create();
    m_scene->addChild(under, 0);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, under);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    // Shows first that the listener is reached when nothing lies above it; otherwise the unchanged
    // count at the end would prove nothing.
    dispatcher->dispatchTouch(engine::TouchPhase::Began, 1, engine::Point(100, 100));
    dispatcher->dispatchTouch(engine::TouchPhase::Ended, 1, engine::Point(100, 100));
    EXPECT_EQ(behind, 1);

    // Placed at 1000, above the layer at 0, so the waiting layer is offered the touch first and
    // keeps it.
    request(1000);
    step();
    dispatcher->dispatchTouch(engine::TouchPhase::Began, 2, engine::Point(100, 100));
    dispatcher->dispatchTouch(engine::TouchPhase::Ended, 2, engine::Point(100, 100));
    EXPECT_EQ(behind, 1);
}

TEST_F(AdLoadingLayerBaseTest, ALayerThatCannotBeMadeEndsTheWaitAtOnce) {
    AdLoadingLayerBase::showLoading<BrokenLayer>(true, nullptr, 0);
    AdLoadingLayerBase::loadingDoneCallback = [this]() { ++m_done; };
    // Creation fails in this frame and the call-back runs in the same one, so the game is not left
    // waiting for a layer that does not exist.
    step();
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_FALSE(static_cast<bool>(AdLoadingLayerBase::loadingDoneCallback));
}

TEST_F(AdLoadingLayerBaseTest, DestroyingTheLayerClearsTheClassState) {
    request();
    step();
    AdLoadingLayerBase* waiting = layer();
    // Keeps the layer alive after it leaves the scene, which separates what removal clears from
    // what destruction clears.
    waiting->retain();
    waiting->removeFromParent();
    // Removal has already cleared the call-back, so a new one is needed to see the destructor
    // clear it. The instance pointer and the delegate are still set at this point.
    AdLoadingLayerBase::loadingDoneCallback = [this]() { ++m_done; };
    EXPECT_EQ(layer(), waiting);
    EXPECT_EQ(AdsManager::getInstance()->getDelegate(), waiting);
    waiting->release();
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(AdsManager::getInstance()->getDelegate(), nullptr);
    EXPECT_FALSE(static_cast<bool>(AdLoadingLayerBase::loadingDoneCallback));
    // Ad events after that reach nobody.
    m_ads.collapse(ADS_TYPE_CROSSPROMO);
    // A layer still listening would have set this to false on the close.
    EXPECT_TRUE(AdLoadingLayerBase::s_AndroidForeGroundFlag);
}

}  // namespace
