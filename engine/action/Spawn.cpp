/*
 * Runs child actions side by side on one clock as long as the longest child. update() starts the
 * parts that have not begun, rescales the progress to each part's own length and stops a part once
 * it is complete, while stop() ends only those still under way. The two flags of a part keep it
 * from starting or stopping twice in one run, and startWithTarget() clears them.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float duration = 0.f;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logError("Spawn: left out a null action");
            continue;
        }
        duration = std::max(duration, action->getDuration());
        spawn->m_parts.push_back(Part{RefPtr<FiniteTimeAction>(action)});
    }
    spawn->initWithDuration(duration);
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& part : m_parts) {
        copies.push_back(part.action->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reverses;
    for (const Part& part : m_parts) {
        FiniteTimeAction* reversed = part.action->reverse();
        if (!reversed) {
            logError("Spawn: cannot be reversed, one of its actions has no reverse");
            return nullptr;
        }
        // The delay goes in front: in a spawn of 3 s, a reverse of 1 s first waits 2 s.
        const float wait = m_duration - reversed->getDuration();
        reverses.push_back(wait > 0.f ? Sequence::create(DelayTime::create(wait), reversed)
                                      : reversed);
    }
    return create(reverses);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : m_parts) {
        part.started = false;
        part.finished = false;
    }
}

void Spawn::update(float t) {
    for (Part& part : m_parts) {
        if (!m_target) {
            return;
        }
        if (part.finished) {
            continue;
        }
        if (!part.started) {
            part.started = true;
            part.action->startWithTarget(m_target);
        }
        const float length = part.action->getDuration();
        // In a spawn of 4 s, a part of 2 s is at 0.5 when t is 0.25 and complete from t = 0.5 on.
        // A part of zero length completes on its first update.
        const float local =
            t >= 1.f || length <= 0.f ? 1.f : std::min(1.f, t * m_duration / length);
        part.action->update(local);
        // A call-back during the update may have stopped the spawn; stop() has then ended this
        // part already, and the missing target prevents a second stop.
        if (local >= 1.f && m_target) {
            part.finished = true;
            part.action->stop();
        }
    }
}

void Spawn::stop() {
    for (Part& part : m_parts) {
        if (part.started && !part.finished) {
            part.finished = true;
            part.action->stop();
        }
    }
    ActionInterval::stop();
}

}  // namespace engine
