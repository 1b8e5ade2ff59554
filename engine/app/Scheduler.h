// Timed call-backs by owner and key: every frame, every N seconds, or once after N seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>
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
    // call (kRepeatForever: until unscheduled), first after `delay`. Scheduling an existing
    // (target, key) pair updates its interval instead of adding a second entry.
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
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs a function once at the start of the next update, whoever owns it.
    void performNextFrame(std::function<void()> function);

    // Advances every entry by dt; entries added or removed during the update are safe.
    void update(float dt);

private:
    struct Entry;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::vector<std::function<void()>> m_nextFrame;
    std::vector<void*> m_pausedTargets;
};

}  // namespace engine
