/*
 * Turns the progress from ActionInterval into a frame index and sets that frame on the target
 * sprite. The sprite is looked up once, at the start; on another kind of node the action logs an
 * error and runs out its time without effect. The original frame is kept only when the animation
 * asks for it, and stop() puts it back.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logError("Animate: refused a null animation");
        return nullptr;
    }
    auto* action = new Animate();
    action->initWithDuration(animation->getDuration());
    action->m_animation = animation;
    action->autorelease();
    return action;
}

Animate* Animate::clone() const {
    return create(m_animation->clone());
}

Animate* Animate::reverse() const {
    const auto& frames = m_animation->getFrames();
    std::vector<SpriteFrame*> backwards;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        backwards.push_back(it->get());
    }
    Animation* animation =
        Animation::create(backwards, m_animation->getDelayPerUnit(), m_animation->getLoops());
    animation->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    // No index equals -1, so the first update sets a frame even if it is frame 0.
    m_shownFrame = -1;
    m_originalFrame = nullptr;
    if (!m_sprite) {
        logError("Animate: frame animations run on sprites only");
        return;
    }
    if (m_animation->getRestoreOriginalFrame()) {
        m_originalFrame = m_sprite->getSpriteFrame();
    }
}

void Animate::update(float t) {
    const auto& frames = m_animation->getFrames();
    if (!m_target || !m_sprite || frames.empty()) {
        return;
    }
    const long count = static_cast<long>(frames.size());
    long index = count - 1;
    // At t = 1 the last frame stays, where fmod would wrap to the first. With 4 frames and 2
    // loops, t = 0.625 gives 1.25, so 0.25 of the loop and frame 1. Zero loops count as one.
    if (t < 1.f) {
        const double loops = std::max(1u, m_animation->getLoops());
        const double withinLoop = std::fmod(static_cast<double>(t) * loops, 1.0);
        index = std::min(count - 1, static_cast<long>(withinLoop * count));
    }
    if (index != m_shownFrame) {
        m_shownFrame = index;
        m_sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
    }
}

void Animate::stop() {
    if (m_sprite && m_target && m_originalFrame) {
        m_sprite->setSpriteFrame(m_originalFrame.get());
    }
    m_originalFrame = nullptr;
    m_sprite = nullptr;
    // Comes last because it clears m_target, which the check above needs.
    ActionInterval::stop();
}

}  // namespace engine
