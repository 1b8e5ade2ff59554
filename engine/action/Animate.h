// Shows the frames of a frame animation on a sprite, each for the animation's delay. The sprite
// keeps the last frame, or gets back the one it had when the animation says so.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // nullptr with a log line without an animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return m_animation.get(); }

    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Animate() = default;

    RefPtr<Animation> m_animation;
    Sprite* m_sprite = nullptr;
    RefPtr<SpriteFrame> m_originalFrame;
    long m_shownFrame = -1;
};

}  // namespace engine
