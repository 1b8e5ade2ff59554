// Owns the scene stack, the frame loop and the per-frame services (scheduler, actions, events).
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TransitionFade;
class View;

class Director {
public:
    static Director* getInstance();

    View* getOpenGLView() const { return m_view.get(); }
    void setOpenGLView(View* view);

    // The first scene: runs at once, without a transition.
    void runWithScene(Scene* scene);
    // Pushes a scene (a transition scene such as TransitionFade runs first, then hands over).
    void pushScene(Scene* scene);
    // Replaces the top of the stack at once; the old scene leaves, is cleaned up and released.
    void replaceScene(Scene* scene);
    // Pops the top scene at once; the scene below enters again. Popping the last scene ends.
    void popScene();
    // Push, replace and pop change the stack at once and the running scene at the end of the
    // frame's updates; a fade that is running when another change is asked for is finished first.

    // Asks the program to end; isEndRequested() tells the main loop.
    void end();
    bool isEndRequested() const { return m_endRequested; }

    // While a fade runs, the fade itself.
    Scene* getRunningScene() const { return m_runningScene.get(); }
    size_t getSceneCount() const { return m_sceneStack.size(); }
    const std::vector<RefPtr<Scene>>& getSceneStack() const { return m_sceneStack; }
    // True while a transition scene is on top; input is ignored then.
    bool isSceneTransitioning() const;

    // Stopping the frame loop makes mainLoop() do nothing until it is started again.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }

    // The design resolution, and the part of it on screen (from the view; zero without one).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    // Drawing happens only while a renderer is set (tests of logic run without one).
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }
    // The colour the frame is cleared to before the scene is drawn.
    void setClearColor(const Color4F& color) { m_clearColor = color; }

    // One frame: scheduled call-backs and actions advance by dt, the scene changes asked for
    // during the frame take effect, the running scene is drawn, and the autorelease pool drains.
    // After a frame whose scene change has settled (no fade still drawing two scenes), the
    // textures nothing but the texture cache holds any more are dropped from it, and the cache's
    // picture-file textures not drawn in that frame let go of their GL storage (read from their
    // files again when next drawn), and the heap's free pages go back to the system.
    void mainLoop(float dt);
    // Asks for the drop of the textures only the cache holds at the end of this frame, as after
    // a scene change (a screen that let go of its pictures without changing scene).
    void purgeUnusedTexturesAfterFrame() { m_texturePurgePending = true; }
    // Draws the running scene now (used by mainLoop and by screenshots).
    void drawScene();
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // Leaves every scene, clears the stack, the scheduler, the actions and the listeners, and
    // drains the pool: the state of a fresh process, for tests and for shutting down.
    void reset();

private:
    friend class TransitionFade;

    Director();
    ~Director();
    void setNextScene();
    bool isOnStack(const Scene* scene) const;
    TransitionFade* getRunningTransition() const;
    // Ends a running fade at once and hands the stage to its incoming scene.
    void completeTransition();
    // Called by a fade when it has run to its end.
    void transitionDidFinish(TransitionFade* transition);
    void handOver(TransitionFade* transition);

    RefPtr<View> m_view;
    std::vector<RefPtr<Scene>> m_sceneStack;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_sceneChangePending = false;
    bool m_handOverPending = false;
    // A scene changed (or a fade handed over) since the last purge of unused textures.
    bool m_texturePurgePending = false;
    bool m_endRequested = false;
    bool m_animating = true;
    bool m_displayStats = false;
    double m_animationInterval = 1.0 / 60.0;
    uint64_t m_totalFrames = 0;
    Color4F m_clearColor{0.f, 0.f, 0.f, 1.f};
    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    EventDispatcher* m_eventDispatcher = nullptr;
    Renderer* m_renderer = nullptr;
};

}  // namespace engine
