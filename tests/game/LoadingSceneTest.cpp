// The loading screen: its picture for a second and a half, then the home screen in its place.
#include <filesystem>

#include "Classes/HomeScene.h"
#include "Classes/LoadingScene.h"
#include "HomeFlowFixture.h"
#include "engine/app/FileUtils.h"
#include "engine/base/RefPtr.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class LoadingSceneTest : public HomeFlowFixture {};

TEST_F(LoadingSceneTest, ShowsItsPictureInALayerOfItsOwn) {
    SceneManager::getInstance()->enterLoadingScene();
    auto* loading = dynamic_cast<LoadingScene*>(running());
    ASSERT_NE(loading, nullptr);
    // The counts are asserted before front() is called, as front() on an empty list is undefined.
    ASSERT_EQ(loading->getChildrenCount(), 1u);
    engine::Node* layer = loading->getChildren().front();
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(layer->getChildren().front());
    EXPECT_TRUE(shows(picture, "images/ui/android_loading.png"));
    EXPECT_EQ(picture->getAnchorPoint(), engine::Point(0.5f, 0.5f));
    EXPECT_EQ(picture->getPosition(), engine::Point(480.f, 320.f));
}

TEST_F(LoadingSceneTest, AfterOneAndAHalfSecondsEffectsAlwaysPlayAndHomeTakesOver) {
    SceneManager::getInstance()->enterLoadingScene();
    // Holding a reference keeps the old scene alive after it is replaced, so its count can still
    // be read at the end.
    engine::RefPtr<engine::Scene> loading = running();
    m_harness.advance(1.45f);
    EXPECT_EQ(running(), loading.get());
    EXPECT_FALSE(AudioHelp::getInstance()->isAlwaysPlayEffects());

    // Completes 1.45 + 0.05 = 1.5 seconds; the checks before it show that nothing happens early.
    m_harness.advance(0.05f);
    EXPECT_TRUE(AudioHelp::getInstance()->isAlwaysPlayEffects());
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    // One scene on the stack means that home replaced the loading scene and was not pushed on top
    // of it.
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->isSceneTransitioning());
    // The one reference left is the test's own, so nothing else keeps the loading scene alive.
    EXPECT_EQ(loading->getReferenceCount(), 1u);
}

TEST_F(LoadingSceneTest, AMissingPictureIsLoggedAndTheWaitStillRuns) {
    // An empty directory becomes the content root, so the picture cannot be found there.
    const std::filesystem::path empty = m_harness.writablePath() + "no-content";
    std::filesystem::create_directories(empty);
    engine::FileUtils::getInstance()->setContentRoot(empty.string());
    SceneManager::getInstance()->enterLoadingScene();
    auto* loading = dynamic_cast<LoadingScene*>(running());
    ASSERT_NE(loading, nullptr);
    // The sprite is still created and added; its texture is what gets replaced.
    ASSERT_EQ(loading->getChildren().front()->getChildrenCount(), 1u);
    auto* picture =
        dynamic_cast<engine::Sprite*>(loading->getChildren().front()->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->getTexture()->isStandIn());
    EXPECT_TRUE(m_harness.log().containsSubstring(
        "TextureCache: standing in for images/ui/android_loading.png"));
    m_harness.advance(1.5f);
    EXPECT_TRUE(AudioHelp::getInstance()->isAlwaysPlayEffects());
}

}  // namespace
