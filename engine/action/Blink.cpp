/*
 * Works out the target's visibility from the progress alone, so a skipped frame does not upset the
 * pattern. The visibility saved at the start is put back at the end and on a stop.
 */
#include "engine/action/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, int times) {
    auto* action = new Blink();
    action->initWithDuration(duration);
    action->m_times = times > 0 ? times : 0;
    action->autorelease();
    return action;
}

Blink* Blink::clone() const {
    return create(m_duration, m_times);
}

Blink* Blink::reverse() const {
    return clone();
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!m_target) {
        return;
    }
    // The test for no blinks also keeps the slice below from dividing by zero.
    if (t >= 1.f || m_times == 0) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink is hidden for the first half of its slice and shown for the second.
    const float slice = 1.f / static_cast<float>(m_times);
    // With 2 blinks the slice is 0.5: t = 0.1 hides, 0.3 shows and 0.6 hides again.
    m_target->setVisible(std::fmod(t, slice) > slice / 2.f);
}

void Blink::stop() {
    if (m_target) {
        m_target->setVisible(m_originalVisible);
    }
    ActionInterval::stop();
}

}  // namespace engine
