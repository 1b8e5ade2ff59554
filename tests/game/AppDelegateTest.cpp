/*
 * Runs AppDelegate's launch, background and foreground callbacks against a test harness and checks
 * what they leave in the director, the log and the audio player. The order of the launch steps is
 * proved from inside the launch: the ads backend takes a snapshot when the first preload arrives,
 * so whatever shows in the snapshot ran before the ads and whatever is still at its old value runs
 * after them. The fixture therefore has to install the backend and set odd frame settings before a
 * test starts the app.
 */
#include "Classes/AppDelegate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/LoadingScene.h"
#include "Classes/ads/AdsBackend.h"
#include "Classes/ads/AdsManager.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Clock.h"
#include "support/GameHarness.h"

namespace {

// Records the ad calls, and what the start sequence had done when the first one came.
class StartObservingAds : public AdsBackend {
public:
    struct Moment {
        bool viewInstalled = false;
        size_t logLines = 0;
        bool displayStats = false;
        double interval = 0;
        bool sceneRunning = false;
    };

    explicit StartObservingAds(const LogCapture& log) : m_log(log) {}

    // The snapshot is taken only while the list is empty, so the push must stay after it. Later
    // preloads are just listed, in the order they come.
    void preload(ADS_TYPE type) override {
        if (m_preloaded.empty()) {
            engine::Director* director = engine::Director::getInstance();
            m_atFirstPreload.viewInstalled = director->getOpenGLView() != nullptr;
            m_atFirstPreload.logLines = m_log.lines().size();
            m_atFirstPreload.displayStats = director->isDisplayStats();
            m_atFirstPreload.interval = director->getAnimationInterval();
            m_atFirstPreload.sceneRunning = director->getRunningScene() != nullptr;
        }
        m_preloaded.push_back(type);
    }
    bool show(ADS_TYPE) override { return false; }
    void setAutoShow(ADS_TYPE, bool) override {}
    bool isAutoShow(ADS_TYPE) override { return false; }
    bool isPreloaded(ADS_TYPE) override { return false; }
    void setVisible(ADS_TYPE, bool) override {}
    void remove(ADS_TYPE) override {}
    void setDebugMode(ADS_TYPE, bool) override {}
    void setLayout(ADS_TYPE, int) override {}

    // A reference to the harness's log, read at the moment of the first preload, so the harness
    // has to outlive this backend.
    const LogCapture& m_log;
    std::vector<ADS_TYPE> m_preloaded;
    Moment m_atFirstPreload;
};

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any test body runs, because the launch itself makes the preload calls.
        AdsManager::getInstance()->setBackend(&m_ads);
        // Settings the start sequence must change, so that the test sees it do so.
        m_harness.director()->setDisplayStats(true);
        m_harness.director()->setAnimationInterval(0.5);
    }
    // The manager is reached through getInstance() and outlives the test, while m_ads dies with
    // the fixture, so its pointer is taken back here.
    void TearDown() override { AdsManager::getInstance()->setBackend(nullptr); }

    // Must be declared before m_ads, whose initializer asks it for the log. Members are destroyed
    // in reverse, so the log also outlasts its reader.
    GameHarness m_harness{engine::Size(1920, 1080)};
    StartObservingAds m_ads{m_harness.log()};
};

TEST_F(AppDelegateTest, StartAdaptsTheScreenThenPreloadsAdsThenSetsUpFramesAndRunsLoading) {
    // Pins the seconds to a known number, which the random seed check at the end of this test
    // needs.
    engine::Clock::setFixed({1234567, 0});
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    // The screen was adapted (its seven log lines written) before the ads were asked for.
    EXPECT_TRUE(m_ads.m_atFirstPreload.viewInstalled);
    EXPECT_EQ(m_ads.m_atFirstPreload.logLines, 7u);
    EXPECT_EQ(m_harness.log().lines().front(), "=====================================");
    // The number fits a 1920 x 1080 view scaled by height to 640: the width becomes 1920 / 1.6875
    // = 1137.78, which is 177.78 more than 960, and half of that is 88.89.
    EXPECT_NEAR(AdapterScreen::getInstance()->getOffset().x, 88.89f, 0.01f);
    // Frame settings and the first scene come after the ads.
    EXPECT_TRUE(m_ads.m_atFirstPreload.displayStats);
    // Still the value from SetUp, so the launch had not yet set its own interval. 0.5 is exact in
    // binary, so plain equality is enough.
    EXPECT_EQ(m_ads.m_atFirstPreload.interval, 0.5);
    EXPECT_FALSE(m_ads.m_atFirstPreload.sceneRunning);
    EXPECT_EQ(m_ads.m_preloaded,
              (std::vector<ADS_TYPE>{ADS_TYPE_BANNER, ADS_TYPE_RECT, ADS_TYPE_INTERSTITIAL,
                                     ADS_TYPE_CROSSPROMO, ADS_TYPE_REWARDED, ADS_TYPE_NATIVE}));

    engine::Director* director = m_harness.director();
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(director->getSceneCount(), 1u);

    // Seeded with the clock's seconds.
    const int first = std::rand();
    // Seeding again replays the sequence from its first number. The two match only if the launch
    // used this seed and nothing drew a random number between that seeding and the draw above.
    std::srand(1234567);
    EXPECT_EQ(first, std::rand());
}

TEST_F(AppDelegateTest, StartMakesAViewTitledMyGameWhenThereIsNone) {
    // Takes away the view the harness made, so the launch has to create one itself.
    m_harness.director()->setOpenGLView(nullptr);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const engine::View* view = m_harness.director()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTitle(), "My Game");
    EXPECT_EQ(m_harness.director()->getWinSize(), engine::Size(960, 640));
}

TEST_F(AppDelegateTest, StartKeepsTheViewThePlatformMade) {
    // Kept as a pointer so that the check is for the same object, not for an equal one.
    const engine::View* before = m_harness.director()->getOpenGLView();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(m_harness.director()->getOpenGLView(), before);
    EXPECT_EQ(before->getTitle(), "test");
}

TEST_F(AppDelegateTest, BackgroundStopsFramesAndMusicAndForegroundBringsBothBack) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::RecordingAudioPlayer& audio = m_harness.audio();
    audio.playBackgroundMusic("sounds/background.mp3", true);
    // Drops what the launch and the line above recorded, so the counts in the loop start from
    // zero.
    audio.clear();
    using Call = engine::RecordingAudioPlayer::Call;

    // The second round shows that coming back leaves a state that can be sent to the background
    // again. The exact counts of 1 and 2 hold in both rounds because the records are cleared at
    // the end of each.
    for (int round = 0; round < 2; ++round) {
        app.applicationDidEnterBackground();
        EXPECT_FALSE(m_harness.director()->isAnimating());
        ASSERT_EQ(audio.getRecords().size(), 1u);
        EXPECT_EQ(audio.getRecords().back().call, Call::PauseMusic);
        // No frame runs while in the background.
        const uint64_t frames = m_harness.director()->getTotalFrames();
        m_harness.step(10);
        EXPECT_EQ(m_harness.director()->getTotalFrames(), frames);

        app.applicationWillEnterForeground();
        EXPECT_TRUE(m_harness.director()->isAnimating());
        ASSERT_EQ(audio.getRecords().size(), 2u);
        EXPECT_EQ(audio.getRecords().back().call, Call::ResumeMusic);
        m_harness.step();
        // Exactly one frame for one step: the ten steps made in the background are not caught up.
        EXPECT_EQ(m_harness.director()->getTotalFrames(), frames + 1);
        audio.clear();
    }
}

}  // namespace
