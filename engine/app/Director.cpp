/*
 * Owns the engine's services and the stack of scenes, and drives each frame. Push, replace and pop
 * edit the stack at once but only note the next scene; mainLoop makes the switch after the
 * scheduler has run and before drawing, so a scene is not torn down beneath its own call-backs. A
 * fade is itself the running scene and sits on the stack until handOver puts its incoming scene in
 * its place. After a switch, once no fade is running, mainLoop also frees unused textures and heap
 * pages.
 */
#include "engine/app/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/app/Scheduler.h"
#include "engine/app/View.h"
#include "engine/base/Heap.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {

namespace {

Director* s_director = nullptr;

}  // namespace

Director* Director::getInstance() {
    if (!s_director) {
        // The result is not kept here because the constructor stores itself in s_director.
        new Director();
    }
    return s_director;
}

Director::Director() {
    // Set first, so that a service asking for the director while it is built finds this one.
    s_director = this;
    m_scheduler = new Scheduler();
    m_actionManager = new ActionManager();
    m_eventDispatcher = new EventDispatcher();
    // Actions have no call of their own in mainLoop: this hook is what steps them, from within the
    // scheduler's update.
    m_scheduler->setFrameHook([this](float dt) { m_actionManager->update(dt); });
}

Director::~Director() {
    // Scenes leave while the services still exist, since their exit and clean-up calls may use
    // them.
    reset();
    delete m_eventDispatcher;
    delete m_actionManager;
    delete m_scheduler;
    if (s_director == this) {
        s_director = nullptr;
    }
}

void Director::setOpenGLView(View* view) {
    // Held as a plain pointer that the director never deletes, so the view must outlive its use
    // here.
    m_view = view;
}

bool Director::isOnStack(const Scene* scene) const {
    return std::any_of(m_sceneStack.begin(), m_sceneStack.end(),
                       [&](const RefPtr<Scene>& s) { return s.get() == scene; });
}

TransitionFade* Director::getRunningTransition() const {
    return dynamic_cast<TransitionFade*>(m_runningScene.get());
}

bool Director::isSceneTransitioning() const {
    return getRunningTransition() != nullptr;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("Director: refused to run a null scene");
        return;
    }
    // Only the very first scene, or one run after the stack has emptied, enters at once like this,
    // without waiting for mainLoop.
    if (m_runningScene || !m_sceneStack.empty()) {
        logError("Director: a scene is already running; push or replace instead");
        return;
    }
    m_sceneStack.emplace_back(scene);
    m_runningScene = scene;
    scene->onEnter();
    // onEnter may run game code that changes the running scene; a scene that has already been
    // displaced must not be told that its entrance finished.
    if (m_runningScene == scene) {
        scene->onEnterTransitionDidFinish();
    }
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logError("Director: refused to push a null scene");
        return;
    }
    // A fade still under way is completed first, so the stack holds its incoming scene and not the
    // fade when the new scene goes on top.
    completeTransition();
    m_sceneStack.emplace_back(scene);
    m_nextScene = scene;
    m_sceneChangePending = true;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("Director: refused to replace with a null scene");
        return;
    }
    completeTransition();
    if (m_sceneStack.empty()) {
        if (!m_runningScene) {
            runWithScene(scene);
            return;
        }
        // Reached when the last scene was popped but mainLoop has not switched yet: the old scene
        // still runs, so the new one is queued, not entered at once.
        m_sceneStack.emplace_back(scene);
    } else {
        m_sceneStack.back() = scene;
    }
    m_nextScene = scene;
    m_sceneChangePending = true;
}

void Director::popScene() {
    completeTransition();
    if (m_sceneStack.empty()) {
        logError("Director: no scene to pop");
        return;
    }
    // The popped scene stays alive through m_runningScene until the switch. With A running, a push
    // of B and a pop in the same frame leave A on the stack and as next, so B never enters.
    m_sceneStack.pop_back();
    if (m_sceneStack.empty()) {
        log(kGameLogTag, LogPriority::Info, "Director: the last scene was popped; ending");
        m_endRequested = true;
        m_nextScene = nullptr;
    } else {
        m_nextScene = m_sceneStack.back();
    }
    m_sceneChangePending = true;
}

void Director::end() {
    // Sets the flag only; mainLoop does not look at it, so the current frame still runs to its
    // end.
    m_endRequested = true;
}

void Director::completeTransition() {
    TransitionFade* transition = getRunningTransition();
    if (!transition) {
        return;
    }
    transition->finish();
    handOver(transition);
}

void Director::transitionDidFinish(TransitionFade* transition) {
    // Only flags the hand-over, because the fade may be calling from inside its own step and
    // handOver would exit and clean it up there. A fade that was already completed early no longer
    // runs and is ignored.
    if (transition == getRunningTransition()) {
        m_handOverPending = true;
        m_sceneChangePending = true;
    }
}

void Director::handOver(TransitionFade* transition) {
    // The stack and m_runningScene both let go of the fade below, yet it still has to get its exit
    // calls; this reference keeps it alive until the end.
    RefPtr<TransitionFade> hold(transition);
    RefPtr<Scene> incoming(transition->getInScene());
    m_handOverPending = false;
    for (auto it = m_sceneStack.rbegin(); it != m_sceneStack.rend(); ++it) {
        if (it->get() == transition) {
            if (incoming) {
                *it = incoming;
            } else {
                // Turns the reverse iterator into a forward one for the same element: with three
                // entries and `it` at the top one, it.base() is index 3 and next(it).base() is
                // index 2.
                m_sceneStack.erase(std::next(it).base());
            }
            break;
        }
    }
    if (m_nextScene == transition) {
        m_nextScene = incoming;
    }
    // Set before the fade's exit calls, so code they run already finds the incoming scene as the
    // running one.
    m_runningScene = incoming;
    transition->onExitTransitionDidStart();
    transition->onExit();
    transition->cleanup();
    // The incoming scene entered when the fade began; only its entrance is left to finish.
    if (incoming && incoming->isRunning()) {
        incoming->onEnterTransitionDidFinish();
    }
}

void Director::setNextScene() {
    m_sceneChangePending = false;
    // Set for every switch, even one that turns out to change nothing; mainLoop does the purge at
    // the end of a frame with no fade running.
    m_texturePurgePending = true;
    if (m_handOverPending) {
        if (TransitionFade* transition = getRunningTransition()) {
            handOver(transition);
            return;
        }
        m_handOverPending = false;
    }
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene = nullptr;
    RefPtr<Scene> previous = m_runningScene;
    // Nothing to do when changes in one frame cancel out, as with a push followed by a pop.
    if (next == previous.get()) {
        return;
    }
    // A scene that is no longer on the stack will not come back: it is cleaned up as it leaves.
    const bool cleanupPrevious = previous && !isOnStack(previous.get());
    if (auto* transition = dynamic_cast<TransitionFade*>(next.get())) {
        // The outgoing scene gets no exit calls here; it is passed to the fade along with whether
        // it needs cleaning up. A pushed fade leaves it on the stack, so the flag is false; a
        // replacing one took its place, so it is true.
        transition->setOutgoingScene(previous.get(), cleanupPrevious);
        m_runningScene = next;
        next->onEnter();
        if (m_runningScene == next.get()) {
            next->onEnterTransitionDidFinish();
        }
        return;
    }
    if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (cleanupPrevious) {
            previous->cleanup();
        }
    }
    // Null after the last scene was popped; drawScene then draws an empty frame.
    m_runningScene = next;
    // The old scene goes before the new one enters, so the two are never both held.
    previous.reset();
    if (next) {
        next->onEnter();
        if (m_runningScene == next.get()) {
            next->onEnterTransitionDidFinish();
        }
    }
}

Size Director::getWinSize() const {
    // Without a view, this and the two getters below return zero and do not fail.
    return m_view ? m_view->getDesignResolutionSize() : Size::zero();
}

Size Director::getVisibleSize() const {
    return m_view ? m_view->getVisibleSize() : Size::zero();
}

Point Director::getVisibleOrigin() const {
    return m_view ? m_view->getVisibleOrigin() : Point::zero();
}

void Director::mainLoop(float dt) {
    if (!m_animating) {
        return;
    }
    // The isfinite test is needed for NaN, which compares false with 0. Large steps pass through
    // unclamped.
    if (!std::isfinite(dt) || dt < 0.f) {
        logError("Director: frame step %f s replaced by 0", static_cast<double>(dt));
        dt = 0.f;
    }
    Texture::advanceFrame();
    m_scheduler->update(dt);
    if (m_sceneChangePending) {
        // Comes before drawing, so the new scene is already shown in this frame.
        setNextScene();
    }
    if (m_renderer) {
        drawScene();
    }
    // Drained before the purge, as autoreleased objects still in the pool could keep textures in
    // use.
    AutoreleasePool::getInstance().drain();
    // Only once the outgoing scene is gone: its pictures are then held by the cache alone.
    if (m_texturePurgePending && !isSceneTransitioning()) {
        m_texturePurgePending = false;
        const size_t dropped = TextureCache::getInstance()->removeUnusedTextures();
        if (dropped > 0) {
            logDebug("Director: %zu unused textures dropped after the scene change", dropped);
        }
        // The pictures of a scene left on the stack beneath, or of sprites hidden for good, are
        // read from their files again if they are ever drawn again.
        if (m_renderer) {
            // Asked only with a renderer, since without one nothing was drawn in this frame.
            const TextureCache::Released released =
                TextureCache::getInstance()->releaseUndrawnTextures();
            if (released.textures > 0) {
                logDebug(
                    "Director: %zu textures not drawn in the last frame let go of their GL "
                    "storage (%zu bytes)",
                    released.textures, released.bytes);
            }
        }
        // What the outgoing scene and its pictures let go of goes back to the system rather than
        // staying resident in the heap's free lists, whose size would then depend on how the
        // blocks of every scene before happened to fall.
        Heap::returnFreePages();
    }
    ++m_totalFrames;
}

void Director::drawScene() {
    if (!m_renderer) {
        return;
    }
    const Size winSize = getWinSize();
    const Rect viewport = m_view ? m_view->getViewport() : Rect(Point::zero(), winSize);
    m_renderer->beginFrame(viewport, winSize, m_clearColor);
    if (m_runningScene) {
        m_runningScene->visit(*m_renderer, AffineTransform::identity(), 255);
    }
    m_renderer->endFrame();
}

void Director::reset() {
    // The members are emptied before any exit call, so code run by a leaving scene finds no
    // running scene, and a push from there cannot disturb the loop over the local stack.
    RefPtr<Scene> running = std::move(m_runningScene);
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_sceneChangePending = false;
    m_handOverPending = false;
    m_texturePurgePending = false;
    std::vector<RefPtr<Scene>> stack;
    stack.swap(m_sceneStack);
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    for (const auto& scene : stack) {
        // The running scene is normally on the stack too: this test guards against a second exit,
        // but cleanup() is called on it again and must bear that.
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    stack.clear();
    running.reset();
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();
    m_eventDispatcher->setEnabled(true);
    // Releasing objects can hand more to the pool; a few rounds empty it.
    for (int round = 0; round < 8 && AutoreleasePool::getInstance().size() > 0; ++round) {
        // Eight rounds at most, so objects that keep adding to the pool cannot hold up the reset
        // for ever.
        AutoreleasePool::getInstance().drain();
    }
    // The view, the renderer and the clear colour are left as they were.
    m_endRequested = false;
    m_animating = true;
    m_displayStats = false;
    m_animationInterval = 1.0 / 60.0;
    m_totalFrames = 0;
}

}  // namespace engine
