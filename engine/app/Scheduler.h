// Timed call-backs by owner and key: every frame, every N seconds, or once after N seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every `interval` seconds (0: every frame), `repeat` times after the first
    // call (kRepeatForever: until unscheduled), first after `delay` (or after one interval when
    // the delay is 0). Scheduling an existing (target, key) pair updates its interval instead of
    // adding a second entry. `paused` is the target's state when it has no entries yet;
    // otherwise the target keeps the state it has.
    void schedule(Callback callback, void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void schedule(Callback callback, void* target, const std::string& key, float interval,
                  bool paused) {
        schedule(std::move(callback), target, key, interval, kRepeatForever, 0.f, paused);
    }
    void scheduleOnce(Callback callback, void* target, const std::string& key, float delay,
                      bool paused = false) {
        schedule(std::move(callback), target, key, 0.f, 0, delay, paused);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    // Removes every entry and every pending next-frame function; the frame hook stays.
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;
    size_t getEntryCount() const;

    // Pausing keeps an entry's elapsed time; a target without entries has no state to pause.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs a function once at the start of the next update, whoever owns it.
    void performNextFrame(std::function<void()> function);

    // Runs every update after the next-frame functions and before the entries; the director
    // drives the action manager with it.
    void setFrameHook(Callback hook) { m_frameHook = std::move(hook); }

    // Advances every entry by dt; entries added during the update wait for the next one, and
    // entries removed during it are not called again.
    void update(float dt);

private:
    struct Entry;
    struct TargetState {
        bool paused = false;
        std::vector<Entry*> entries;
    };

    Entry* find(void* target, const std::string& key) const;
    void advance(Entry& entry, float dt);
    // Calls the entry; false once it must not be called again this update.
    bool fire(Entry& entry, float dt);
    void kill(Entry& entry);
    void removeDeadEntries();

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::unordered_map<void*, TargetState> m_targets;
    std::vector<std::function<void()>> m_nextFrame;
    Callback m_frameHook;
    bool m_updating = false;
    bool m_hasDeadEntries = false;
};

}  // namespace engine
