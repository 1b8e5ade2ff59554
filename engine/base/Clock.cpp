/*
 * Answers the time of day from a replaceable function, or from gettimeofday when none is
 * installed. The source and the fixed time are shared by the whole process and have no lock.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

namespace engine {

namespace {

std::function<TimeOfDay()>& source() {
    static std::function<TimeOfDay()> s;
    return s;
}

TimeOfDay& fixedTime() {
    static TimeOfDay t;
    return t;
}

}  // namespace

TimeOfDay Clock::now() {
    if (source()) {
        return source()();
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

void Clock::setSource(std::function<TimeOfDay()> s) {
    source() = std::move(s);
}

void Clock::setFixed(TimeOfDay time) {
    fixedTime() = time;
    // The function reads the stored time at each call, so a later advance shows in now().
    source() = [] { return fixedTime(); };
}

void Clock::advance(int64_t microseconds) {
    TimeOfDay& t = fixedTime();
    int64_t total = t.microseconds + microseconds;
    t.seconds += total / 1000000;
    t.microseconds = total % 1000000;
    // Division truncates towards zero, so moving back can leave a negative remainder: 5 s 200000
    // us less 300000 gives -100000, which becomes 4 s 900000 us.
    if (t.microseconds < 0) {
        t.microseconds += 1000000;
        t.seconds -= 1;
    }
}

void Clock::useSystemClock() {
    source() = nullptr;
}

}  // namespace engine
