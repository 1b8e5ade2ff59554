/*
 * Plays the fade as a scene that holds two other scenes by reference instead of as children, so
 * entering, leaving, cleanup and drawing are passed on to them by hand. setOutgoingScene() has to
 * come before onEnter(), which starts the incoming scene and switches input off. update() then
 * drives the cover's opacity until finish() retires the outgoing scene, and m_finished keeps that
 * work from being done twice.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    return autoreleaseIf(transition, transition->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene) {
        logError("TransitionFade: refused a fade without an incoming scene");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    // A zero, negative or NaN duration becomes 0, which ends the fade on the first update.
    m_duration = duration > 0.f ? duration : 0.f;
    m_inScene = scene;
    m_cover = LayerColor::create(Color4B{color.r, color.g, color.b, 0});
    if (!m_cover) {
        return false;
    }
    addChild(m_cover, 1);
    return true;
}

void TransitionFade::setOutgoingScene(Scene* scene, bool cleanupWhenDone) {
    // When both are the same scene it is kept only as the incoming one, so finish() does not make
    // it exit.
    m_outScene = scene == m_inScene.get() ? nullptr : scene;
    m_cleanupOutScene = cleanupWhenDone;
}

uint8_t TransitionFade::getCoverOpacity() const {
    return m_cover->getOpacity();
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    m_elapsed = 0.0;
    m_showingIn = false;
    m_cover->setOpacity(0);
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (m_outScene && m_outScene->isRunning()) {
        m_outScene->onExitTransitionDidStart();
    }
    if (!m_inScene->isRunning()) {
        m_inScene->onEnter();
    }
    // The incoming scene's entrance may have asked for another scene, which ends this fade.
    if (!m_finished) {
        scheduleUpdate();
    }
}

void TransitionFade::update(float dt) {
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    const double half = m_duration / 2.0;
    double cover = 1.0;
    // With a duration of 1 s, 0.25 s gives cover 0.5 and opacity 128; at 0.5 s the cover is full
    // and hides the switch to the incoming scene; 0.75 s gives 128 again.
    if (m_elapsed < half) {
        cover = m_elapsed / half;
    } else {
        m_showingIn = true;
        cover = half > 0.0 ? 1.0 - (m_elapsed - half) / half : 0.0;
    }
    m_cover->setOpacity(static_cast<uint8_t>(std::clamp(cover, 0.0, 1.0) * 255.0 + 0.5));
    if (m_elapsed >= m_duration) {
        finish();
        Director::getInstance()->transitionDidFinish(this);
    }
}

void TransitionFade::finish() {
    if (m_finished) {
        return;
    }
    // Set before the scenes' own code runs below, so a nested finish() or update() returns at
    // once.
    m_finished = true;
    m_showingIn = true;
    m_cover->setOpacity(0);
    unscheduleUpdate();
    // The local reference keeps the scene alive through onExit() and cleanup() after the member
    // has let go of it.
    RefPtr<Scene> outgoing = std::move(m_outScene);
    m_outScene = nullptr;
    if (outgoing) {
        if (outgoing->isRunning()) {
            outgoing->onExit();
        }
        if (m_cleanupOutScene) {
            outgoing->cleanup();
        }
    }
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void TransitionFade::onExit() {
    Scene::onExit();
    // After finish() the outgoing scene has left and input is on again, so only the fade itself
    // leaves here.
    if (m_finished) {
        return;
    }
    // Leaving before the end (the director was reset): both scenes leave with the fade.
    if (m_inScene->isRunning()) {
        m_inScene->onExitTransitionDidStart();
        m_inScene->onExit();
    }
    if (m_outScene && m_outScene->isRunning()) {
        m_outScene->onExit();
    }
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    if (m_finished) {
        return;
    }
    m_inScene->cleanup();
    if (m_outScene) {
        m_outScene->cleanup();
    }
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform,
                           uint8_t parentOpacity) {
    Scene* shown = m_showingIn ? m_inScene.get() : m_outScene.get();
    if (shown) {
        shown->visit(renderer, parentTransform, parentOpacity);
    }
    // Drawn second, so that the cover, a child of this scene, lies over the shown scene.
    Scene::visit(renderer, parentTransform, parentOpacity);
}

}  // namespace engine
