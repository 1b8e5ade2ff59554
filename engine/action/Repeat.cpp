/*
 * Plays one inner action several times within a single duration. An update turns the overall
 * progress into time and finishes each round that time has passed, so one long frame can complete
 * several. The count of finished rounds and the started flag keep the place between updates.
 */
#include "engine/action/Repeat.h"

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logError("Repeat: refused a null action");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->m_inner = action;
    repeat->m_times = times;
    repeat->autorelease();
    return repeat;
}

Repeat* Repeat::clone() const {
    // The inner action is cloned because it holds running state that two repeats must not share.
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = m_inner->reverse();
    return reversed ? create(reversed, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_roundsDone = 0;
    m_innerStarted = false;
}

void Repeat::update(float t) {
    const double round = m_inner->getDuration();
    // At the end the time is the exact sum of the rounds, so rounding cannot leave the last one
    // unfinished.
    const double time = t >= 1.f ? round * m_times : static_cast<double>(t) * m_duration;
    while (m_target && m_roundsDone < m_times) {
        if (!m_innerStarted) {
            m_innerStarted = true;
            m_inner->startWithTarget(m_target);
        }
        const double begin = round * m_roundsDone;
        // With rounds of 2 seconds and a time of 5, the third round gets (5 - 4) / 2 = 0.5. Rounds
        // without length skip this division and all run in one update.
        if (round > 0.0 && time < begin + round) {
            m_inner->update(static_cast<float>((time - begin) / round));
            return;
        }
        m_inner->update(1.f);
        // The inner action's last update may have stopped this one.
        if (!m_target) {
            return;
        }
        m_inner->stop();
        ++m_roundsDone;
        m_innerStarted = false;
    }
}

void Repeat::stop() {
    if (m_innerStarted) {
        // Cleared before the call, so a stop that comes back here does not stop the inner action
        // twice.
        m_innerStarted = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

}  // namespace engine
