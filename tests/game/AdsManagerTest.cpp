/*
 * Checks AdsManager from both sides. Requests go from the test through the manager to a scripted
 * backend that records each call, and events raised on that backend come back through the manager
 * to a recording delegate. The manager is a shared instance that keeps pause counts, a full-screen
 * count and pointers to both helpers, so the game state is reset around each test. Two kinds of ad
 * behave differently throughout: banner, rect and native can be hidden or removed, whereas
 * interstitial, cross promotion and rewarded take over the screen and are counted while expanded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ProcessState.h"
#include "Classes/ads/AdsManager.h"
#include "DesktopAdsBackend.h"
#include "ScriptedAdsBackend.h"

namespace {

using Calls = std::vector<std::string>;

// Writes every delegate call as a line, with whether a full-screen ad counted as showing then.
class RecordingDelegate : public AdsManagerDelegate {
public:
    std::vector<std::string> events;

    void onAdsLoaded(ADS_TYPE type) override { add("loaded", type); }
    void onAdsLoadFailed(std::string error, ADS_TYPE type) override {
        add("failed(" + error + ")", type);
    }
    void onAdsClicked(ADS_TYPE type) override { add("clicked", type); }
    void onAdsExpanded(ADS_TYPE type) override { add("expanded", type); }
    void onAdsCollapsed(ADS_TYPE type) override { add("collapsed", type); }
    // Written directly and not through add, because a reward comes without an ad type.
    void onAdsRewarded(std::string item, int amount, bool isSkipped) override {
        events.push_back("rewarded " + item + " " + std::to_string(amount) + " " +
                         (isSkipped ? "skipped" : "watched"));
    }

private:
    // The manager is asked at the moment of the call, so the " full" suffix shows whether the
    // count had changed before the delegate was told.
    void add(const std::string& what, ADS_TYPE type) {
        events.push_back(std::string(adsTypeName(type)) + " " + what +
                         (AdsManager::getInstance()->isFullScreenShowing() ? " full" : ""));
    }
};

class AdsManagerTest : public ::testing::Test {
protected:
    // The reset comes first so that the counts start at zero for the backend installed next.
    void SetUp() override {
        resetGameProcessState();
        ads()->setBackend(&backend);
    }
    // The manager has been given the addresses of this fixture's members, so it is reset while
    // they still exist.
    void TearDown() override { resetGameProcessState(); }
    static AdsManager* ads() { return AdsManager::getInstance(); }

    ScriptedAdsBackend backend;
    RecordingDelegate delegate;
};

TEST_F(AdsManagerTest, PreloadAllAdsPreloadsEveryKindAndStopsBannerAndRectShowingThemselves) {
    ads()->preloadAllAds();
    // The whole list is compared, so the order counts as well. Native is preloaded without a
    // setAutoShow call.
    EXPECT_EQ(backend.getCalls(),
              (Calls{"BannerAds.preload", "BannerAds.setAutoShow(false)", "RectAds.preload",
                     "RectAds.setAutoShow(false)", "InterstitialAds.preload",
                     "CrosspromoAds.preload", "RewardedAds.preload", "NativeAds.preload"}));
}

TEST_F(AdsManagerTest, ShowAdsAnswersPerKind) {
    // The type is an int so that values just outside the range of kinds can be tried.
    struct Case {
        int type;
        bool ready;
        bool expected;
        Calls calls;
    };
    // Banner, rect and native answer true even when not ready. The full-screen kinds pass on the
    // readiness, but the backend is asked to show in either case. The two values out of range are
    // marked ready, so their false comes from the unknown kind, and nothing reaches the backend.
    const Case cases[] = {
        {ADS_TYPE_BANNER, false, true, {"BannerAds.show"}},
        {ADS_TYPE_RECT, false, true, {"RectAds.show"}},
        {ADS_TYPE_NATIVE, false, true, {"NativeAds.show"}},
        {ADS_TYPE_INTERSTITIAL, false, false, {"InterstitialAds.show"}},
        {ADS_TYPE_INTERSTITIAL, true, true, {"InterstitialAds.show"}},
        {ADS_TYPE_CROSSPROMO, true, true, {"CrosspromoAds.show"}},
        {ADS_TYPE_REWARDED, false, false, {"RewardedAds.show"}},
        {ADS_TYPE_BANNER - 1, true, false, {}},
        {ADS_TYPE_NATIVE + 1, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        backend.clearCalls();
        backend.setReady(static_cast<ADS_TYPE>(c.type), c.ready);
        EXPECT_EQ(ads()->showAds(static_cast<ADS_TYPE>(c.type)), c.expected);
        EXPECT_EQ(backend.getCalls(), c.calls);
    }
}

TEST_F(AdsManagerTest, RemoveAndVisibilityReachOnlyBannerLikeKinds) {
    ads()->showAds(ADS_TYPE_BANNER);
    ads()->showAds(ADS_TYPE_RECT);
    backend.clearCalls();

    // The three full-screen kinds, plus 0 and 99999, which are no kind at all. Neither removing
    // nor hiding them may reach the backend.
    for (int type :
         {int(ADS_TYPE_INTERSTITIAL), int(ADS_TYPE_CROSSPROMO), int(ADS_TYPE_REWARDED), 0, 99999}) {
        ads()->removeAds(static_cast<ADS_TYPE>(type));
        ads()->setVisiable(static_cast<ADS_TYPE>(type), false);
    }
    EXPECT_TRUE(backend.getCalls().empty());

    ads()->setVisiable(ADS_TYPE_NATIVE, false);
    ads()->removeAds(ADS_TYPE_BANNER);
    ads()->removeAds(ADS_TYPE_NATIVE);
    EXPECT_EQ(backend.getCalls(),
              (Calls{"NativeAds.setVisible(false)", "BannerAds.remove", "NativeAds.remove"}));
    // Removing the banner clears its own shown flag and leaves that of the rect alone.
    EXPECT_FALSE(ads()->isBannerShown());
    EXPECT_TRUE(ads()->isRectShown());
}

TEST_F(AdsManagerTest, BannerReappearsOnlyWhenEveryPauseIsResumed) {
    ads()->showAds(ADS_TYPE_BANNER);
    ads()->pauseAds(ADS_TYPE_BANNER);
    ads()->pauseAds(ADS_TYPE_BANNER);
    // Two pauses and one resume leave a count of 1, so the banner stays hidden until the second
    // resume brings it to 0.
    ads()->resumeAds(ADS_TYPE_BANNER);
    EXPECT_FALSE(backend.isVisible(ADS_TYPE_BANNER));
    EXPECT_EQ(ads()->getBannerPauseCount(), 1);
    ads()->resumeAds(ADS_TYPE_BANNER);
    EXPECT_TRUE(backend.isVisible(ADS_TYPE_BANNER));

    // Showing again starts the count afresh; a removed banner stays hidden on resume.
    ads()->pauseAds(ADS_TYPE_BANNER);
    ads()->showAds(ADS_TYPE_BANNER);
    EXPECT_EQ(ads()->getBannerPauseCount(), 0);
    ads()->pauseAds(ADS_TYPE_BANNER);
    ads()->removeAds(ADS_TYPE_BANNER);
    backend.clearCalls();
    // The count is back at 0 here, but the banner was removed while paused. Resume therefore sends
    // setVisible(false): visibility needs both a zero count and a banner that is still shown.
    ads()->resumeAds(ADS_TYPE_BANNER);
    EXPECT_EQ(backend.getCalls(), (Calls{"BannerAds.setVisible(false)"}));
}

TEST_F(AdsManagerTest, RectKeepsItsOwnPauseCount) {
    ads()->showAds(ADS_TYPE_RECT);
    ads()->pauseAds(ADS_TYPE_RECT);
    EXPECT_EQ(ads()->getRectPauseCount(), 1);
    EXPECT_EQ(ads()->getBannerPauseCount(), 0);
    ads()->resumeAds(ADS_TYPE_RECT);
    EXPECT_TRUE(backend.isVisible(ADS_TYPE_RECT));

    backend.clearCalls();
    // Only banner and rect can be paused, so these two calls must not reach the backend.
    ads()->pauseAds(ADS_TYPE_INTERSTITIAL);
    ads()->resumeAds(ADS_TYPE_NATIVE);
    EXPECT_TRUE(backend.getCalls().empty());
}

TEST_F(AdsManagerTest, FullScreenCountFollowsExpandAndCollapseOfFullScreenKindsOnly) {
    ads()->setDelegate(&delegate);
    // The same kind expands twice, so this is a count and not a flag: after one collapse it is 1
    // and an ad still counts as showing.
    backend.expand(ADS_TYPE_INTERSTITIAL);
    backend.expand(ADS_TYPE_INTERSTITIAL);
    backend.collapse(ADS_TYPE_INTERSTITIAL);
    EXPECT_TRUE(ads()->isFullScreenShowing());
    backend.collapse(ADS_TYPE_INTERSTITIAL);
    EXPECT_FALSE(ads()->isFullScreenShowing());

    // These kinds expand inside the game's own screen. The delegate hears of them, but the count
    // stays at 0.
    for (ADS_TYPE type : {ADS_TYPE_BANNER, ADS_TYPE_RECT, ADS_TYPE_NATIVE}) {
        backend.expand(type);
    }
    EXPECT_EQ(ads()->getFullScreenCount(), 0);
    // The full-screen kinds share one count, so one of each gives 2.
    backend.expand(ADS_TYPE_CROSSPROMO);
    backend.expand(ADS_TYPE_REWARDED);
    EXPECT_EQ(ads()->getFullScreenCount(), 2);

    // The delegate already sees the new count.
    EXPECT_EQ(delegate.events,
              (Calls{"InterstitialAds expanded full", "InterstitialAds expanded full",
                     "InterstitialAds collapsed full", "InterstitialAds collapsed",
                     "BannerAds expanded", "RectAds expanded", "NativeAds expanded",
                     "CrosspromoAds expanded full", "RewardedAds expanded full"}));
}

TEST_F(AdsManagerTest, EveryEventReachesTheDelegateWithItsKind) {
    ads()->setDelegate(&delegate);
    backend.load(ADS_TYPE_BANNER);
    backend.fail(ADS_TYPE_RECT, "no fill");
    backend.click(ADS_TYPE_NATIVE);
    backend.load(ADS_TYPE_CROSSPROMO);
    // An empty error text is passed on as it is and shows up as "failed()".
    backend.fail(ADS_TYPE_INTERSTITIAL, "");
    backend.click(ADS_TYPE_REWARDED);
    backend.reward("coins", 5, false);
    EXPECT_EQ(delegate.events,
              (Calls{"BannerAds loaded", "RectAds failed(no fill)", "NativeAds clicked",
                     "CrosspromoAds loaded", "InterstitialAds failed()", "RewardedAds clicked",
                     "rewarded coins 5 watched"}));
}

TEST_F(AdsManagerTest, WithoutDelegateEventsOnlyMoveTheCount) {
    // The expand is counted although nobody is listening. A delegate set later is not told of
    // earlier events, and the collapse it does receive has no " full" because the count has gone
    // from 1 back to 0.
    backend.expand(ADS_TYPE_CROSSPROMO);
    backend.load(ADS_TYPE_CROSSPROMO);
    backend.reward("coins", 1, true);
    EXPECT_TRUE(ads()->isFullScreenShowing());
    ads()->setDelegate(&delegate);
    backend.collapse(ADS_TYPE_CROSSPROMO);
    EXPECT_EQ(delegate.events, (Calls{"CrosspromoAds collapsed"}));
}

TEST_F(AdsManagerTest, WithoutBackendFullScreenAdsAreNeverShown) {
    ads()->setBackend(nullptr);
    EXPECT_FALSE(ads()->showAds(ADS_TYPE_REWARDED));
    // The answer for a banner does not depend on a backend, so it is true even though nothing can
    // be shown.
    EXPECT_TRUE(ads()->showAds(ADS_TYPE_BANNER));
    // There is nothing to compare here; the call just has to return with no backend set.
    ads()->preloadAllAds();
}

TEST_F(AdsManagerTest, DesktopRefusesFullScreenAdsAndReportsTheFailureOnTheNextFrame) {
    // Takes the place of the scripted backend from SetUp for this test.
    DesktopAdsBackend* desktop = DesktopAdsBackend::install();
    ads()->setDelegate(&delegate);
    EXPECT_FALSE(ads()->showAds(ADS_TYPE_CROSSPROMO));
    EXPECT_TRUE(ads()->showAds(ADS_TYPE_BANNER));
    // The refusal is returned at once, but the matching failure event is queued. The delegate
    // hears nothing until pump delivers it, so a caller can finish handling the false result
    // first.
    EXPECT_TRUE(delegate.events.empty());
    desktop->pump();
    // The banner request adds no event, and the failed ad was never expanded, so the line has no "
    // full".
    EXPECT_EQ(delegate.events, (Calls{"CrosspromoAds failed(no ads on the desktop)"}));
    EXPECT_FALSE(desktop->hasPendingEvents());
}

}  // namespace
