// resetGameProcessState(): every piece of the game's process-wide state goes back to how a fresh
// process has it, and the harness fails a test that leaves the autorelease pool full.
#include "Classes/ProcessState.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Classes/AdLoadingLayer.h"
#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/GameData.h"
#include "Classes/HomeLayer.h"
#include "Classes/ads/AdLoadingLayerBase.h"
#include "Classes/ads/AdsManager.h"
#include "Classes/ads/BannerAds.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "ScriptedAdsBackend.h"
#include "engine/app/Director.h"
#include "engine/app/Settings.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/GameHarness.h"

namespace {

// Hands a new object of its kind to the autorelease pool when it goes, `generations` times.
class Relay : public engine::Ref {
public:
    explicit Relay(int generations) : m_iGenerations(generations) {}
    ~Relay() override {
        if (m_iGenerations > 0) {
            (new Relay(m_iGenerations - 1))->autorelease();
        }
    }

private:
    int m_iGenerations;
};

constexpr const char* kBannerWithoutBackend = "BannerAds: no ads back end installed";

TEST(ProcessStateTest, EveryPieceOfStateIsAsAtProgramStartAfterTheReset) {
    GameHarness harness(engine::Size(1920.f, 1080.f));
    ScriptedAdsBackend ads;
    AdsManagerDelegate delegate;

    // Each piece changed as the game changes it.
    BannerAds::getInstance()->show();  // logs its missing back end once
    AdsManager* manager = AdsManager::getInstance();
    manager->setBackend(&ads);
    engine::Scene* scene = engine::Scene::create();
    harness.director()->runWithScene(scene);
    harness.step();
    AdLoadingLayerBase::showLoading<AdLoadingLayer>(true, nullptr, 1);
    harness.step();
    ASSERT_NE(AdLoadingLayerBase::s_currentInstance, nullptr);
    AdLoadingLayerBase::showLoading<AdLoadingLayer>(true, nullptr, 1);  // made next frame
    ASSERT_NE(AdLoadingLayerBase::s_adShowAction, nullptr);
    AdLoadingLayerBase::loadingDoneCallback = [] {};
    AdLoadingLayerBase::s_AndroidForeGroundFlag = false;
    manager->setDelegate(&delegate);
    manager->showAds(ADS_TYPE_BANNER);
    manager->pauseAds(ADS_TYPE_RECT);
    manager->onInterstitialExpanded();
    AudioHelp::getInstance()->setAudioVolumeMode(true);
    HomeLayer::s_bFirstHome = false;
    engine::Settings::getInstance()->setBoolForKey("unsaved", true);
    g_iProjectType = kProjectIceCream;
    g_iSticksIndex = 3;
    TOOL_ITEM_NUMS[2] = 7;
    TOOL_ITEM_PATH[2] = "sticks";
    engine::RefPtr<engine::Layer> shared(engine::Layer::create());
    g_pEatLayer = shared.get();
    (new Relay(3))->autorelease();
    harness.log().clear();

    resetGameProcessState();

    engine::Director* director = harness.director();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneCount(), 0u);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);

    manager = AdsManager::getInstance();
    EXPECT_EQ(manager->getBackend(), nullptr);
    EXPECT_EQ(manager->getDelegate(), nullptr);
    EXPECT_EQ(manager->getFullScreenCount(), 0);
    EXPECT_FALSE(manager->isBannerShown());
    EXPECT_EQ(manager->getRectPauseCount(), 0);
    EXPECT_EQ(SystemFunctionManager::getInstance()->getBackend(), nullptr);
    EXPECT_EQ(AdapterScreen::getInstance()->getOffset(), engine::Point(0.f, 0.f));
    EXPECT_FALSE(AudioHelp::getInstance()->isAlwaysPlayEffects());

    EXPECT_TRUE(HomeLayer::s_bFirstHome);
    EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr);
    EXPECT_EQ(AdLoadingLayerBase::s_adShowAction, nullptr);
    EXPECT_TRUE(AdLoadingLayerBase::s_AndroidForeGroundFlag);
    EXPECT_FALSE(AdLoadingLayerBase::loadingDoneCallback);

    EXPECT_EQ(g_iProjectType, kProjectNone);
    EXPECT_EQ(g_iSticksIndex, 0);
    EXPECT_EQ(TOOL_ITEM_NUMS[2], 0);
    EXPECT_EQ(TOOL_ITEM_PATH[2], "");
    EXPECT_EQ(g_pEatLayer, nullptr);
    EXPECT_TRUE(
        harness.log().contains("GameData: the shared decoration layers were still set at a reset"));

    // Read again from the file, which never had the key.
    EXPECT_FALSE(engine::Settings::getInstance()->hasKey("unsaved"));
    // A new kind handle: it tells of its missing back end again.
    BannerAds::getInstance()->show();
    EXPECT_EQ(harness.log().count(kBannerWithoutBackend), 1u);
}

TEST(ProcessStateTest, TheHarnessFailsATestThatLeavesTheAutoreleasePoolFull) {
    // More generations than the reset's rounds of draining can release.
    EXPECT_NONFATAL_FAILURE(
        {
            GameHarness harness;
            (new Relay(40))->autorelease();
        },
        "objects left in the autorelease pool");
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    while (pool.size() > 0) {
        pool.drain();
    }
}

}  // namespace
