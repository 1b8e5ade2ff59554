// Time of day for everything the game times by the clock; tests replace the source.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct TimeOfDay {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

class Clock {
public:
    // The current time of day from the installed source (the system clock by default).
    static TimeOfDay now();
    // Installs a source; an empty function restores the system clock.
    static void setSource(std::function<TimeOfDay()> source);
    // Convenience for tests: a fixed time that advance() moves on.
    static void setFixed(TimeOfDay time);
    static void advance(int64_t microseconds);
    static void useSystemClock();
};

}  // namespace engine
