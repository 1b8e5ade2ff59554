// The desktop program's command line: window size, headless and scripted runs, and folders.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct DesktopOptions {
    int width = 960;
    int height = 640;
    bool headless = false;
    // Every frame drawn whole, in place of only what changed since the last one.
    bool fullRedraw = false;
    // Each frame's redrawn boxes tinted, for a developer to look at.
    bool showDamage = false;
    // Each shot is drawn a second time whole, over the same frame, and the two compared: a shot
    // that differs fails the run. The check the tests use in place of a second, full-redraw play.
    bool checkShots = false;
    std::string scriptPath;
    // Empty means the default of each folder (see DesktopFolders).
    std::string shotsDir;
    std::string contentDir;
    std::string storageDir;
    std::string writableDir;
    std::string logFile;
    // The log's info and debug lines on the console too (they always go to the log file).
    bool verbose = false;
    // Per-frame timings and drawing figures go to this file, with a summary at exit; empty: none.
    std::string frameStatsFile;
    // A developer's start at a later stage (StartAt.h); empty: the loading screen as usual.
    std::string startAt;
    // Random play (--monkey SEED[:EVENTS]): headless unless --size says otherwise does not
    // matter; fixed steps; monkeyEvents 0 means no random play.
    unsigned monkeySeed = 0;
    long monkeyEvents = 0;
};

enum class CommandLineOutcome { Run, Help, Version, Error };

struct CommandLine {
    CommandLineOutcome outcome = CommandLineOutcome::Run;
    DesktopOptions options;
    std::string error;
};

// `arguments` excludes the program name. Options take their value as the next argument or
// after "=" (--size=1920x1080).
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
// The options parseCommandLine knows, as "--name" (developer options not shown by --help
// marked by `listed` false).
struct OptionName {
    std::string name;
    bool listed = true;
};
std::vector<OptionName> optionNames();
// Parses "WxH" with both sides in 1..16384; false leaves the outputs untouched.
bool parseSize(const std::string& text, int& width, int& height);
// The text of desktop/usage.txt, with `programName` on its first line.
std::string usageText(const std::string& programName);
// "NAME VERSION\n", the line --version prints.
std::string versionText(const std::string& programName);

}  // namespace desktop
