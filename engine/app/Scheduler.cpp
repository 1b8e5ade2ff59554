/*
 * Keeps timed call-backs in m_entries, which owns them and sets the calling order, and indexes
 * them by target in m_targets through raw pointers. update() runs the pending next-frame
 * functions, then the frame hook, then passes the step to advance(), which decides how many times
 * fire() calls an entry. Call-backs may schedule, pause or unschedule anything, so while the
 * entries run a removal just marks them dead, and they are erased after the loop. An entry leaves
 * the index as soon as it is killed, so lookups and counts don't see dead ones.
 */
#include "engine/app/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

struct Scheduler::Entry {
    Callback callback;
    void* target = nullptr;
    std::string key;
    float interval = 0.f;
    unsigned repeat = kRepeatForever;
    float delay = 0.f;
    // Double so that long runs of small steps do not lose time.
    double elapsed = 0.0;
    // Counted only for entries with a finite repeat, see fire().
    unsigned timesCalled = 0;
    // True until the first, delayed call has been made; after that the interval alone sets the
    // pace.
    bool useDelay = false;
    bool paused = false;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::find(void* target, const std::string& key) const {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return nullptr;
    }
    for (Entry* entry : it->second.entries) {
        if (entry->key == key) {
            return entry;
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!callback) {
        logError("Scheduler: refused to schedule '%s' without a call-back", key.c_str());
        return;
    }
    // Written as a negated comparison so that NaN also becomes 0, as negative values do.
    if (!(interval > 0.f)) {
        interval = 0.f;
    }
    if (!(delay > 0.f)) {
        delay = 0.f;
    }
    // The call-back, repeat count and delay passed in are dropped here, and the time already
    // elapsed is kept.
    if (Entry* existing = find(target, key)) {
        existing->interval = interval;
        return;
    }
    TargetState& state = m_targets[target];
    // A target's state is erased with its last entry, so the caller's flag counts again once
    // everything has been unscheduled.
    if (state.entries.empty()) {
        state.paused = paused;
    }
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->key = key;
    entry->interval = interval;
    entry->repeat = repeat;
    entry->delay = delay;
    entry->useDelay = delay > 0.f;
    entry->paused = state.paused;
    state.entries.push_back(entry.get());
    m_entries.push_back(std::move(entry));
}

// Takes the entry out of the index at once, which lets a call-back schedule the same key again
// while the dead entry still waits in m_entries. Outside the entry loop the entry is destroyed
// here, so the reference must not be used afterwards.
void Scheduler::kill(Entry& entry) {
    if (entry.dead) {
        return;
    }
    entry.dead = true;
    auto it = m_targets.find(entry.target);
    if (it != m_targets.end()) {
        auto& entries = it->second.entries;
        entries.erase(std::remove(entries.begin(), entries.end(), &entry), entries.end());
        if (entries.empty()) {
            m_targets.erase(it);
        }
    }
    if (m_updating) {
        m_hasDeadEntries = true;
    } else {
        // Nothing is being called now, so the entry (and its call-back) can go at once.
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [&](const auto& e) { return e.get() == &entry; }),
                        m_entries.end());
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Entry* entry = find(target, key)) {
        kill(*entry);
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    // A copy, because kill() erases from this very vector and, with the last entry, the target's
    // whole state.
    std::vector<Entry*> entries = it->second.entries;
    for (Entry* entry : entries) {
        kill(*entry);
    }
}

void Scheduler::unscheduleAll() {
    for (auto& entry : m_entries) {
        entry->dead = true;
    }
    m_targets.clear();
    m_nextFrame.clear();
    if (m_updating) {
        m_hasDeadEntries = true;
    } else {
        m_entries.clear();
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return find(target, key) != nullptr;
}

size_t Scheduler::getEntryCount() const {
    size_t count = 0;
    for (const auto& target : m_targets) {
        count += target.second.entries.size();
    }
    return count;
}

void Scheduler::pauseTarget(void* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    it->second.paused = true;
    for (Entry* entry : it->second.entries) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    it->second.paused = false;
    for (Entry* entry : it->second.entries) {
        entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

void Scheduler::performNextFrame(std::function<void()> function) {
    if (function) {
        m_nextFrame.push_back(std::move(function));
    }
}

// Only advance() calls this, during the entry loop, so kill() defers the erase and the entry
// outlives both its own call-back and this function.
bool Scheduler::fire(Entry& entry, float dt) {
    entry.callback(dt);
    if (entry.dead) {
        return false;
    }
    // The counter is compared before it is raised: with repeat 2 the calls see 0, 1 and 2, and the
    // third kills the entry. With repeat 0 the first call is the last.
    if (entry.repeat != kRepeatForever && entry.timesCalled++ >= entry.repeat) {
        kill(entry);
        return false;
    }
    return !entry.paused;
}

// The step is added to the elapsed time and then spent on calls. With a delay of 0.5, an interval
// of 1 and a first step of 1.75, the delayed call gets 0.5, one interval call gets 1, and 0.25 is
// carried over.
void Scheduler::advance(Entry& entry, float dt) {
    entry.elapsed += dt;
    if (entry.useDelay) {
        if (entry.elapsed < entry.delay) {
            return;
        }
        entry.elapsed -= entry.delay;
        entry.useDelay = false;
        // If the call-back pauses its target, the unspent time stays in the entry and is used up
        // after the resume.
        if (!fire(entry, entry.delay)) {
            return;
        }
        // An entry without an interval gets no second call in this update; the time beyond the
        // delay is dropped.
        if (entry.interval <= 0.f) {
            entry.elapsed = 0.0;
            return;
        }
    } else if (entry.interval <= 0.f) {
        // The whole elapsed time is passed rather than dt, as some may be left from before the
        // interval was changed to 0.
        const float step = static_cast<float>(entry.elapsed);
        entry.elapsed = 0.0;
        fire(entry, step);
        return;
    }
    // Catch up on every interval that has passed, carrying the rest, so the count of calls
    // over a span does not depend on the frame rate.
    while (entry.elapsed >= entry.interval) {
        entry.elapsed -= entry.interval;
        if (!fire(entry, entry.interval)) {
            return;
        }
    }
}

void Scheduler::removeDeadEntries() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const auto& entry) { return entry->dead; }),
                    m_entries.end());
    m_hasDeadEntries = false;
}

void Scheduler::update(float dt) {
    // An infinite step would keep the catch-up loop in advance() running forever, and NaN would
    // spoil the elapsed time for good. A step of 0 is accepted.
    if (!std::isfinite(dt) || dt < 0.f) {
        logError("Scheduler: ignored a frame step of %f s", static_cast<double>(dt));
        return;
    }
    if (!m_nextFrame.empty()) {
        std::vector<std::function<void()>> functions;
        // Swapped out first, so a function that queues another one neither disturbs this loop nor
        // runs it before the next update.
        functions.swap(m_nextFrame);
        for (auto& function : functions) {
            function();
        }
    }
    if (m_frameHook) {
        m_frameHook(dt);
    }
    m_updating = true;
    // Fixed before the loop, so entries appended by call-backs are left for the next update.
    // Nothing is erased while m_updating is set, which keeps the indices valid.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        // The copy keeps the entry and its call-back alive while it runs.
        std::shared_ptr<Entry> entry = m_entries[i];
        if (entry->dead || entry->paused) {
            continue;
        }
        advance(*entry, dt);
    }
    m_updating = false;
    if (m_hasDeadEntries) {
        removeDeadEntries();
    }
}

}  // namespace engine
