/*
 * Plays child actions back to back by mapping the sequence's own progress onto one child at a
 * time. create() turns the durations into running end times, update() moves a cursor along them,
 * and stop() ends the child under the cursor. The cursor only moves forward during a run, so
 * startWithTarget() must rewind it before the next.
 */
#include "engine/action/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    double end = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logError("Sequence: left out a null action");
            continue;
        }
        end += action->getDuration();
        sequence->m_actions.emplace_back(action);
        sequence->m_ends.push_back(end);
    }
    sequence->initWithDuration(static_cast<float>(end));
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : m_actions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reverses;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* reversed = (*it)->reverse();
        if (!reversed) {
            logError("Sequence: cannot be reversed, one of its actions has no reverse");
            return nullptr;
        }
        reverses.push_back(reversed);
    }
    return create(reverses);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::update(float t) {
    if (m_actions.empty()) {
        return;
    }
    // At t >= 1 the stored total is used, because t times the float duration could fall just short
    // of the last end and leave the last child unfinished.
    const double time = t >= 1.f ? m_ends.back() : static_cast<double>(t) * m_duration;
    while (m_target && m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current].get();
        if (!m_currentStarted) {
            m_currentStarted = true;
            action->startWithTarget(m_target);
        }
        const double begin = m_current == 0 ? 0.0 : m_ends[m_current - 1];
        const double end = m_ends[m_current];
        // With children of 1 s and 3 s, t = 0.5 gives time 2: the first is completed and stopped,
        // then the second gets (2 - 1) / (4 - 1), about 0.33. As time moves forward, a child of
        // zero length fails this test and so skips the division by zero.
        if (time < end) {
            action->update(static_cast<float>((time - begin) / (end - begin)));
            return;
        }
        action->update(1.f);
        // A call-back may have stopped this sequence; then nothing more of it runs.
        if (!m_target) {
            return;
        }
        action->stop();
        ++m_current;
        m_currentStarted = false;
    }
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) {
        m_currentStarted = false;
        m_actions[m_current]->stop();
    }
    ActionInterval::stop();
}

}  // namespace engine
