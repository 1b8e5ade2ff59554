// The scene stack: first scene, push, replace, pop, and the frame loop.
#include "engine/app/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/View.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/ResidentMemory.h"

using namespace engine;

namespace {

// Records its lifecycle into a journal and counts its destruction.
class JournalScene : public Scene {
public:
    // The journal and the counter are borrowed and must outlive the scene, whose destructor writes
    // to both without a null check. The scene comes back autoreleased, so it lasts only if
    // something such as the director takes hold of it.
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal,
                                int* destroyed) {
        auto* scene = new JournalScene();
        scene->init();
        scene->setName(name);
        scene->m_journal = journal;
        scene->m_destroyed = destroyed;
        scene->autorelease();
        return scene;
    }
    ~JournalScene() override {
        ++*m_destroyed;
        // The base part still exists in this destructor, so the name can be read for the last
        // entry.
        note("destroyed");
    }
    // Like the other overrides, it notes the call before passing it on, so the entry comes ahead
    // of whatever the base call sets off.
    void onEnter() override {
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }

private:
    // Entries read as name:event, for example home:enter.
    void note(const char* what) { m_journal->push_back(getName() + ":" + what); }
    std::vector<std::string>* m_journal = nullptr;
    int* m_destroyed = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    // The director is one instance shared by the tests. Scenes it still holds write to the journal
    // as they leave, so the reset must come while the fixture's members exist.
    void TearDown() override { director()->reset(); }
    static Director* director() { return Director::getInstance(); }
    JournalScene* scene(const std::string& name) {
        return JournalScene::create(name, &m_journal, &m_destroyed);
    }
    // With the default step, 12 frames make 1.2 s, the length of most fades here.
    void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            director()->mainLoop(dt);
        }
    }
    // Hands over the entries and leaves the journal empty, so the next check sees just what
    // happened since.
    std::vector<std::string> takeJournal() {
        std::vector<std::string> journal;
        journal.swap(m_journal);
        return journal;
    }

    std::vector<std::string> m_journal;
    int m_destroyed = 0;
};

TEST_F(DirectorTest, FirstSceneRunsAtOnceWithoutTransition) {
    JournalScene* home = scene("home");
    director()->runWithScene(home);
    EXPECT_EQ(director()->getRunningScene(), home);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->isSceneTransitioning());
    // No frame has run yet: the first scene enters inside the call itself.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"home:enter", "home:finish"}));

    // A second first scene is refused.
    director()->runWithScene(Scene::create());
    EXPECT_EQ(director()->getRunningScene(), home);
}

TEST_F(DirectorTest, ReplaceLeavesCleansUpAndReleasesTheOldScene) {
    director()->runWithScene(scene("old"));
    frames(1);
    takeJournal();
    JournalScene* next = scene("new");
    director()->replaceScene(next);
    // The stack already counts the new scene in place of the old one, but the old one leaves only
    // on the next frame.
    EXPECT_EQ(director()->getSceneCount(), 1u);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), next);
    // The old scene is gone before the new one enters, so the two are not held in memory side by
    // side by the change.
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"old:exitStart", "old:exit", "old:cleanup", "old:destroyed",
                                        "new:enter", "new:finish"}));
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(DirectorTest, PopReentersTheSceneBelow) {
    JournalScene* below = scene("below");
    director()->runWithScene(below);
    director()->pushScene(scene("top"));
    frames(1);
    EXPECT_EQ(director()->getSceneCount(), 2u);
    // Covered by a plain push, the scene has left but stays on the stack.
    EXPECT_FALSE(below->isRunning());
    takeJournal();

    director()->popScene();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // The scene below enters a second time without having been cleaned up or destroyed in between.
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"top:exitStart", "top:exit", "top:cleanup", "top:destroyed",
                                        "below:enter", "below:finish"}));
}

TEST_F(DirectorTest, PushWithAFadeEntersAtTheStartAndHandsOverAtTheEnd) {
    JournalScene* home = scene("home");
    director()->runWithScene(home);
    frames(1);
    takeJournal();
    JournalScene* game = scene("game");
    director()->pushScene(TransitionFade::create(1.2f, game, Color3B::white()));
    frames(1);
    EXPECT_TRUE(director()->isSceneTransitioning());
    // Events are off while two scenes are on show and come back when the fade is over.
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    EXPECT_TRUE(game->isRunning());
    EXPECT_FALSE(game->isTransitionFinished());
    EXPECT_TRUE(home->isRunning());
    // The halves of the hand-over are split: home has begun to leave and game has entered, while
    // home:exit and game:finish wait for the end of the fade.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"home:exitStart", "game:enter"}));

    // The fade lasts 1.2 s of frames: not over after 1.1 s, over within a frame of 1.2 s.
    frames(11);
    EXPECT_TRUE(director()->isSceneTransitioning());
    // Two frames make it 1.3 s, which leaves a frame to spare for rounding in the sum of the
    // steps.
    frames(2);
    EXPECT_FALSE(director()->isSceneTransitioning());
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(director()->getRunningScene(), game);
    // An assertion that stops the test, as the lines below index the stack. By now it holds game
    // itself and not the transition that brought it in.
    ASSERT_EQ(director()->getSceneCount(), 2u);
    EXPECT_EQ(director()->getSceneStack()[0], home);
    EXPECT_EQ(director()->getSceneStack()[1], game);
    // There is no home:cleanup here, since a pushed-over scene is kept for its return.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"home:exit", "game:finish"}));
    EXPECT_FALSE(home->isRunning());
    EXPECT_EQ(m_destroyed, 0);

    // Popping the pushed scene shows the one beneath again.
    director()->popScene();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), home);
    EXPECT_TRUE(home->isRunning());
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(DirectorTest, ReplacingUnderneathKeepsEarlierScenesOnTheStack) {
    // home, game with a fade, back home by replacing, game again: three scenes.
    director()->runWithScene(scene("home1"));
    director()->pushScene(TransitionFade::create(1.2f, scene("game1"), Color3B::white()));
    // 2 s of frames, well past the 1.2 s fade, so the replace below meets a settled stack.
    frames(20);
    // Replaces the top entry alone: game1 goes, home1 stays beneath.
    director()->replaceScene(scene("home2"));
    frames(1);
    director()->pushScene(TransitionFade::create(1.2f, scene("game2"), Color3B::white()));
    frames(20);
    ASSERT_EQ(director()->getSceneCount(), 3u);
    EXPECT_EQ(director()->getSceneStack()[0]->getName(), "home1");
    EXPECT_EQ(director()->getSceneStack()[1]->getName(), "home2");
    EXPECT_EQ(director()->getSceneStack()[2]->getName(), "game2");
    EXPECT_EQ(director()->getRunningScene()->getName(), "game2");
    EXPECT_FALSE(director()->getSceneStack()[1]->isRunning());
    EXPECT_EQ(m_destroyed, 1);  // game1
}

TEST_F(DirectorTest, ChangeAskedForDuringAFadeFinishesTheFadeFirst) {
    JournalScene* home = scene("home");
    director()->runWithScene(home);
    JournalScene* game = scene("game");
    director()->pushScene(TransitionFade::create(1.2f, game, Color3B::white()));
    // 0.3 s into a fade of 1.2 s.
    frames(3);
    takeJournal();

    director()->replaceScene(scene("other"));
    // No frame has run since the call, so replaceScene() itself brought the fade to its end. The
    // outgoing scene thus gets its finish before its exitStart, and events are on again at once.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"home:exit", "game:finish"}));
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    frames(1);
    EXPECT_EQ(director()->getRunningScene()->getName(), "other");
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"game:exitStart", "game:exit", "game:cleanup",
                                        "game:destroyed", "other:enter", "other:finish"}));
    // The new scene took the place of game, and home is still beneath it.
    ASSERT_EQ(director()->getSceneCount(), 2u);
    EXPECT_EQ(director()->getSceneStack()[0], home);
}

TEST_F(DirectorTest, StoppedAnimationMakesTheMainLoopDoNothing) {
    director()->runWithScene(Scene::create());
    Node* node = Node::create();
    director()->getRunningScene()->addChild(node);
    node->runAction(MoveBy::create(1.f, Point(10.f, 0.f)));
    director()->stopAnimation();
    const uint64_t frameCount = director()->getTotalFrames();
    frames(5);
    // The action is already running, so a loop that still passed time on would have moved the node
    // by half its way.
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(director()->getTotalFrames(), frameCount);
    director()->startAnimation();
    frames(5);
    // Five steps of 0.1 s into a move of 10 over 1 s. The time spent stopped is not made up for.
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.f);
}

TEST_F(DirectorTest, PoppingTheLastSceneAsksToEnd) {
    director()->runWithScene(scene("only"));
    EXPECT_FALSE(director()->isEndRequested());
    director()->popScene();
    // The pop takes effect on the next frame, and with an empty stack that frame also raises the
    // request to end.
    frames(1);
    EXPECT_TRUE(director()->isEndRequested());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(DirectorTest, ResetLeavesEverySceneAndReleasesThem) {
    director()->runWithScene(scene("a"));
    director()->pushScene(scene("b"));
    frames(1);
    director()->pushScene(TransitionFade::create(1.f, scene("c"), Color3B::white()));
    // Leaves the fade to c unfinished, so b and c are both running when the reset comes.
    frames(2);
    takeJournal();
    director()->reset();
    // Includes c, although its fade never handed over.
    EXPECT_EQ(m_destroyed, 3);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 0u);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    // Scene a had left when b covered it, so these two are the ones still to exit. Their order is
    // not checked.
    for (const char* left : {"b:exit", "c:exit"}) {
        EXPECT_NE(std::find(m_journal.begin(), m_journal.end(), left), m_journal.end()) << left;
    }
}

// Holds many blocks too small to be mapped of their own, written to so they are resident.
class HeavyScene : public Scene {
public:
    static HeavyScene* create(size_t blocks, size_t bytes) {
        auto* scene = new HeavyScene();
        scene->init();
        for (size_t i = 0; i < blocks; ++i) {
            // Filling with 1 writes to each block, so its pages count as resident and not merely
            // as reserved.
            scene->m_blocks.emplace_back(bytes, char{1});
        }
        scene->autorelease();
        return scene;
    }

private:
    std::vector<std::vector<char>> m_blocks;
};

TEST_F(DirectorTest, WhatTheOutgoingSceneLetGoOfLeavesTheResidentMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps what is freed in its own quarantine";
#endif
    // 32 * 1024 blocks of 1024 bytes make 32 MiB.
    director()->runWithScene(HeavyScene::create(32 * 1024, 1024));
    // Held past the change, above the scene's blocks: the heap cannot just shrink from its top.
    const std::vector<char> above(1024, char{1});
    frames(1);
    const long held = testsupport::residentKiB();
    director()->replaceScene(Scene::create());
    frames(1);
    // The figures are in KiB, so 24 * 1024 is 24 MiB. The other 8 MiB are leeway for what the
    // allocator and the new scene keep.
    EXPECT_LT(testsupport::residentKiB(), held - 24 * 1024) << "of the scene's 32 MiB";
    // Uses the block after the measurement, so it has to stay allocated until then.
    EXPECT_EQ(above.front(), 1);
}

TEST_F(DirectorTest, SizesComeFromTheView) {
    EXPECT_EQ(director()->getWinSize(), Size::zero());
    RefPtr<View> view = View::create("test", Size(1920.f, 1080.f));
    director()->setOpenGLView(view.get());
    // Both sides scale by 1.6875 (1080 / 640 and the divisor here), so there are no bars: the
    // visible size equals the design size and its origin is zero.
    view->setDesignResolutionSize(1920.f / 1.6875f, 640.f, ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(director()->getWinSize().width, 1137.7778f);
    EXPECT_FLOAT_EQ(director()->getWinSize().height, 640.f);
    EXPECT_EQ(director()->getVisibleSize(), director()->getWinSize());
    EXPECT_EQ(director()->getVisibleOrigin(), Point::zero());
    // Scenes and layers made from now on are window-sized.
    EXPECT_EQ(Scene::create()->getContentSize(), director()->getWinSize());
    // The view belongs to this test and goes at its end, so the director must not keep pointing to
    // it.
    director()->setOpenGLView(nullptr);
}

}  // namespace
