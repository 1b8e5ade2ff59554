// A developer's shortcut of the desktop program: start at a later stage of the game instead of
// the loading screen, as if the steps before it had been played (--start-at, not in --help).
#pragma once

#include <string>

namespace desktop {

struct StartPoint {
    // The treat: its project type, as the last cooking step sets g_iProjectType (1 cake pop,
    // 2 ice cream).
    int projectType = 0;
    // 0: the decoration stage; 1 and on: that cooking step of the treat.
    int step = 0;
    // The flavour the steps before chose (the first step has its player choose one).
    int flavour = 0;
};

// "decoration:cakepop:F" (F in 0..5) or "decoration:icecream:F" (F in 0..8), a first step
// "step1:cakepop" or "step1:icecream", or a later one "stepN:cakepop:F" (N in 2..4) or
// "step2:icecream:F"; false leaves `point` untouched.
bool parseStartPoint(const std::string& text, StartPoint& point);
// What --start-at takes, for the error line.
std::string startPointForms();

// Replaces the running scene with a cooking scene showing that step or the decoration stage of
// the treat; false, with a log line, when it cannot be built. Called once the game has launched.
bool startAt(const StartPoint& point);

}  // namespace desktop
