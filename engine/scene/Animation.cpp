/*
 * Builds the list of frames and the timing of an animation. Both create() forms return
 * autoreleased objects, so a caller that wants to keep one must hold a reference. Frames pass
 * through addSpriteFrame(), which refuses null, and delays through setDelayPerUnit(), which
 * refuses negative values.
 */
#include "engine/scene/Animation.h"

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        // A null entry is logged and left out, so the animation can be shorter than the list
        // given.
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerFrame);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logError("Animation: refused a null frame");
        return;
    }
    m_frames.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& path) {
    SpriteFrame* frame = SpriteFrame::create(path);
    if (!frame) {
        logError("Animation: no frame from '%s'", path.c_str());
        return false;
    }
    addSpriteFrame(frame);
    return true;
}

void Animation::setDelayPerUnit(float seconds) {
    // Written as a negated test so that NaN, which fails every comparison, is refused as well.
    if (!(seconds >= 0.f)) {
        logError("Animation: frame delay %f refused; using 0", static_cast<double>(seconds));
        seconds = 0.f;
    }
    m_delayPerUnit = seconds;
}

float Animation::getDuration() const {
    // 4 frames at 0.1 s with 3 loops last 1.2 s; no frames or zero loops give 0.
    return static_cast<float>(m_frames.size()) * m_delayPerUnit * static_cast<float>(m_loops);
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // The list is copied but the frames in it are shared; adding a frame to the copy leaves this
    // one alone.
    copy->m_frames = m_frames;
    copy->m_delayPerUnit = m_delayPerUnit;
    copy->m_loops = m_loops;
    copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return copy;
}

}  // namespace engine
