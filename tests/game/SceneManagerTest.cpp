/*
 * Drives the game's scene changes through SceneManager and checks what the director then holds:
 * the running scene, the depth of the stack and whether a fade is on. A test asks for a change and
 * then lets the harness run time and frames, because changes after the first scene show only once
 * further frames have run. Pushes fade and stack up, a pop returns to the very scene beneath, and
 * going home drops the whole stack for a newly made home scene. Scenes that leave are held by
 * RefPtr so that their reference counts can show they were let go.
 */
#include "Classes/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Classes/AudioHelp.h"
#include "Classes/Dialog.h"
#include "Classes/EatLayer.h"
#include "Classes/EatScene.h"
#include "Classes/FavLayer.h"
#include "Classes/FavScene.h"
#include "Classes/GameLayer.h"
#include "Classes/GameScene.h"
#include "Classes/HomeLayer.h"
#include "Classes/HomeScene.h"
#include "Classes/LoadingScene.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Menu.h"
#include "support/GameHarness.h"

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManager* scenes() { return SceneManager::getInstance(); }
    engine::Director* director() { return m_harness.director(); }
    engine::Scene* running() { return director()->getRunningScene(); }

    // Runs the loading scene and waits until the home scene has replaced it.
    void startAtHome() {
        scenes()->enterLoadingScene();
        m_harness.advance(LoadingScene::kShowSeconds);
        m_harness.step();
        // A failed ASSERT leaves only this helper; the calling test still runs on with whatever
        // scene is there.
        ASSERT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    }
    // Steps through a push's fade until the pushed scene runs.
    void finishFade() {
        m_harness.advance(SceneManager::kFadeSeconds);
        m_harness.step();
        ASSERT_FALSE(director()->isSceneTransitioning());
    }
    // The scene's only content layer.
    template <typename Layer>
    Layer* layerOf(engine::Scene* scene) {
        // Gives null for a null scene, for more or fewer than one child and for a layer of another
        // type, so a single check against null covers all three.
        return scene && scene->getChildrenCount() == 1
                   ? dynamic_cast<Layer*>(scene->getChildren().front())
                   : nullptr;
    }
    // Nothing but the holder keeps the scene alive.
    static bool released(const engine::RefPtr<engine::Scene>& held) {
        // The one reference left is the holder's own. A second RefPtr to the same scene, or a
        // reference still waiting in an autorelease pool, would make this false.
        return held->getReferenceCount() == 1;
    }

    GameHarness m_harness;
};

TEST_F(SceneManagerTest, FirstSceneRunsAtOnceWithoutATransition) {
    scenes()->enterLoadingScene();
    // No frame runs between the request and these checks: with nothing running before it, the
    // scene has to be in place when the call returns.
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->isSceneTransitioning());
    EXPECT_TRUE(running()->isRunning());
}

TEST_F(SceneManagerTest, LoadingShowsForOneAndAHalfSecondsThenHomeReplacesIt) {
    scenes()->enterLoadingScene();
    // Holding the scene keeps the pointer valid after the replacement, so its count can be read at
    // the end.
    engine::RefPtr<engine::Scene> loading = running();
    // 1.4 seconds is just short of the limit; the 0.1 below brings the total to 1.5.
    m_harness.advance(1.4f);
    EXPECT_EQ(running(), loading.get());
    EXPECT_FALSE(AudioHelp::getInstance()->isAlwaysPlayEffects());

    m_harness.advance(0.1f);
    m_harness.step();
    HomeScene* home = dynamic_cast<HomeScene*>(running());
    ASSERT_NE(home, nullptr);
    EXPECT_NE(layerOf<HomeLayer>(home), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->isSceneTransitioning());
    EXPECT_TRUE(AudioHelp::getInstance()->isAlwaysPlayEffects());
    EXPECT_TRUE(released(loading));
}

TEST_F(SceneManagerTest, PushesFadeThroughWhiteForOnePointTwoSeconds) {
    startAtHome();
    engine::Scene* home = running();
    scenes()->enterGameScene();
    m_harness.step();
    // During a push the running scene is the fade, and the pushed scene is reached through it.
    // Code that casts running() to the pushed type has to wait for the fade to end.
    auto* fade = dynamic_cast<engine::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.2f);
    auto* game = dynamic_cast<GameScene*>(fade->getInScene());
    ASSERT_NE(game, nullptr);
    EXPECT_NE(layerOf<GameLayer>(game), nullptr);
    engine::LayerColor* cover = nullptr;
    for (engine::Node* child : fade->getChildren()) {
        if (auto* layer = dynamic_cast<engine::LayerColor*>(child))
            cover = layer;
    }
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getColor(), engine::Color3B::white());

    m_harness.advance(1.1f);
    EXPECT_TRUE(director()->isSceneTransitioning());
    m_harness.advance(0.1f);
    m_harness.step();
    EXPECT_EQ(running(), game);
    // Asserted rather than expected, because the next line indexes the stack.
    ASSERT_EQ(director()->getSceneCount(), 2u);
    EXPECT_EQ(director()->getSceneStack()[0].get(), home);
    EXPECT_FALSE(home->isRunning());
}

TEST_F(SceneManagerTest, FavouritesPopBackToTheHomeThatOpenedThem) {
    startAtHome();
    engine::RefPtr<engine::Scene> home = running();
    scenes()->enterFavScene();
    finishFade();
    engine::RefPtr<engine::Scene> fav = running();
    ASSERT_NE(dynamic_cast<FavScene*>(fav.get()), nullptr);
    EXPECT_NE(layerOf<FavLayer>(fav.get()), nullptr);

    scenes()->popScene();
    m_harness.step();
    EXPECT_EQ(running(), home.get());
    EXPECT_TRUE(home->isRunning());
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // A pop has no fade: one frame after the request the old scene is already back.
    EXPECT_FALSE(director()->isSceneTransitioning());
    EXPECT_TRUE(released(fav));
}

TEST_F(SceneManagerTest, EatingPopsBackToTheCookingBeneathIt) {
    startAtHome();
    scenes()->enterGameScene();
    finishFade();
    engine::Scene* game = running();
    scenes()->enterEatScene();
    finishFade();
    ASSERT_NE(dynamic_cast<EatScene*>(running()), nullptr);
    EXPECT_NE(layerOf<EatLayer>(running()), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 3u);

    scenes()->popScene();
    m_harness.step();
    EXPECT_EQ(running(), game);
    EXPECT_EQ(director()->getSceneCount(), 2u);
}

TEST_F(SceneManagerTest, GoingHomeLeavesOnlyANewHomeSceneAndReleasesTheTrip) {
    startAtHome();
    // Three trips home, game, eating, home again: the stack and the live scenes stay flat.
    for (int trip = 0; trip < 3; ++trip) {
        // Holding the old home also keeps its memory in use, so the new home cannot be given the
        // same address and the pointer comparison below means something.
        std::vector<engine::RefPtr<engine::Scene>> tripScenes{running()};
        scenes()->enterGameScene();
        finishFade();
        tripScenes.emplace_back(running());
        scenes()->enterEatScene();
        finishFade();
        tripScenes.emplace_back(running());
        ASSERT_EQ(director()->getSceneCount(), 3u);

        scenes()->popToRootScene();
        m_harness.step();
        HomeScene* home = dynamic_cast<HomeScene*>(running());
        ASSERT_NE(home, nullptr);
        // Going home does not uncover the root scene that was there; it is replaced as well.
        EXPECT_NE(home, tripScenes.front().get());
        EXPECT_EQ(director()->getSceneCount(), 1u);
        EXPECT_EQ(director()->getSceneStack()[0].get(), home);
        EXPECT_FALSE(director()->isSceneTransitioning());
        for (const auto& scene : tripScenes) {
            EXPECT_TRUE(released(scene));
            EXPECT_FALSE(scene->isRunning());
        }
    }
}

TEST_F(SceneManagerTest, HomeDuringAFadeEndsTheFadeAndStillLeavesOneScene) {
    startAtHome();
    scenes()->enterGameScene();
    // Less than half of the 1.2 second fade has passed, so the request arrives while two scenes
    // are being drawn.
    m_harness.advance(0.5f);
    ASSERT_TRUE(director()->isSceneTransitioning());
    scenes()->popToRootScene();
    m_harness.step();
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->isSceneTransitioning());
    // 0.5 + 1.0 seconds is past the 1.2 at which the fade would have ended, so a leftover of it
    // that still brought in the game scene would show here.
    m_harness.advance(1.f);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(SceneManagerTest, BackKeyOnThePlaceholdersGoesHome) {
    startAtHome();
    scenes()->enterFavScene();
    finishFade();
    m_harness.pressBack();
    m_harness.step();
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);

    // The cooking flow asks first; its yes button goes home.
    scenes()->enterGameScene();
    finishFade();
    m_harness.pressBack();
    m_harness.step();
    GameLayer* game = layerOf<GameLayer>(running());
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getBackDialog(), nullptr);
    // The button is found by its tag and tapped at its world centre, so the test does not depend
    // on where the dialog lays it out.
    const engine::Rect yes = game->getBackDialog()
                                 ->getMenu()
                                 ->getChildByTag(Dialog::kPositiveButtonTag)
                                 ->getWorldBoundingBox();
    m_harness.tap(engine::Point(yes.getMidX(), yes.getMidY()));
    m_harness.advance(0.3f);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(SceneManagerTest, WithoutItsPicturesEveryScreenIsStillBuiltAndEntered) {
    startAtHome();
    const std::filesystem::path empty = m_harness.writablePath() + "no-content";
    std::filesystem::create_directories(empty);
    // Both steps are needed: the empty root hides the files, and clearing the cache drops the
    // pictures that the home scene has already loaded.
    engine::FileUtils::getInstance()->setContentRoot(empty.string());
    engine::TextureCache::getInstance()->removeAllTextures();

    EXPECT_NE(HomeScene::create(), nullptr);
    EXPECT_NE(GameScene::create(), nullptr);
    EXPECT_NE(FavScene::create(), nullptr);
    EXPECT_NE(EatScene::create(), nullptr);
    EXPECT_NE(LoadingScene::create(), nullptr);
    scenes()->enterGameScene();
    // 1.5 seconds outlasts the 1.2 second fade, so the game scene itself is running, not the
    // transition.
    m_harness.advance(1.5f);
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
    scenes()->popToRootScene();
    m_harness.step(2);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(m_harness.log().containsSubstring("could not be created"));
    // This message shows that pictures really were missing; without it the checks above could pass
    // with everything loaded.
    EXPECT_TRUE(m_harness.log().containsSubstring("TextureCache: standing in for"));
}

}  // namespace
