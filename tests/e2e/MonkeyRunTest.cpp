// Random play through the built program: every event is played, the run ends cleanly with its
// report, one seed gives one run, every stage --start-at offers starts, and the player finishes
// a step that wants stirring.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

// The status is in the form pclose returns, to be read with WIFEXITED and WEXITSTATUS. It stays -1
// if the program could not be started, which those checks do not take for a clean exit.
struct MonkeyRun {
    int status = -1;
    std::string output;
};

// The seed and the event count are one argument, "11:800" for seed 11 and 800 events. An empty
// startAt leaves the option out.
struct Play {
    std::string folder;
    std::string seedAndEvents;
    std::string startAt;
};

// The plays, all at once.
std::vector<MonkeyRun> monkeys(const std::vector<Play>& plays) {
    // All programs are started before any output is read, so they run side by side. One that fills
    // its pipe waits until its turn to be read comes. Results keep the order of the plays.
    std::vector<std::FILE*> pipes;
    for (const Play& play : plays) {
        const std::string command =
            std::string("'") + YUMBELLE_PROGRAM + "' --monkey " + play.seedAndEvents +
            (play.startAt.empty() ? "" : " --start-at " + play.startAt) + " --storage '" +
            play.folder + "/storage' --writable '" + play.folder +
            "/writable' --content '" YUMBELLE_CONTENT_DIR "' --log '" + play.folder + "/log.txt'";
        pipes.push_back(::popen(command.c_str(), "r"));
    }
    std::vector<MonkeyRun> runs(plays.size());
    for (size_t i = 0; i < pipes.size(); ++i) {
        if (!pipes[i]) {
            continue;
        }
        char buffer[512];
        // A line longer than the buffer arrives in pieces, which appending joins again.
        while (std::fgets(buffer, sizeof buffer, pipes[i])) {
            runs[i].output += buffer;
        }
        // Waits for the program to end, so its files are complete when monkeys returns.
        runs[i].status = ::pclose(pipes[i]);
    }
    return runs;
}

MonkeyRun monkey(const std::string& folder, const std::string& seedAndEvents,
                 const std::string& startAt = "") {
    return monkeys({{folder, seedAndEvents, startAt}})[0];
}

TEST(MonkeyRunTest, EveryEventIsPlayedAndASeedGivesOneRun) {
    // Each run has its own folder, so neither starts from what the other saved.
    TempFolder first("monkey-a");
    TempFolder second("monkey-b");
    const std::vector<MonkeyRun> runs =
        monkeys({{first.path(), "11:800", ""}, {second.path(), "11:800", ""}});
    const MonkeyRun& a = runs[0];
    const MonkeyRun& b = runs[1];
    ASSERT_TRUE(WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0) << a.output;
    EXPECT_NE(a.output.find("monkey seed 11: 800 events played"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("HomeLayer"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("monkey live:"), std::string::npos) << a.output;
    // The whole output is compared, so the report must not print anything that differs between
    // runs, such as a folder or a time.
    EXPECT_EQ(a.output, b.output);
}

// The screens line of the report, with a space at each end.
std::string screens(const MonkeyRun& run) {
    // Skips from the bracket to the first ": " after it and returns the rest of that line: "monkey
    // screens (2): A B" gives " A B ". The spaces at the ends let a search for " A " match whole
    // names, first and last included. A report without the line gives an empty text, in which no
    // name is found.
    const std::string head = "monkey screens (";
    const size_t at = run.output.find(head);
    if (at == std::string::npos) {
        return "";
    }
    const size_t from = run.output.find(": ", at);
    return " " + run.output.substr(from + 2, run.output.find('\n', from) - from - 2) + " ";
}

TEST(MonkeyRunTest, EveryStartPointShowsItsStage) {
    struct Start {
        const char* at;
        const char* screen;
    };
    const std::vector<Start> starts = {{"step1:cakepop", "CakePopStep01"},
                                       {"step2:cakepop:1", "CakePopStep02"},
                                       {"step3:cakepop:2", "CakePopStep03"},
                                       {"step4:cakepop:5", "CakePopStep04"},
                                       {"decoration:cakepop:3", "DecorationLayer:cakepop"},
                                       {"step1:icecream", "IceCreamStep01"},
                                       {"step2:icecream:7", "IcreCreamStep02"},
                                       {"decoration:icecream:8", "DecorationLayer:icecream"}};
    TempFolder folder("monkey-start");
    std::vector<Play> plays;
    for (size_t i = 0; i < starts.size(); ++i) {
        // One event is enough, since the test asks just that the stage was shown.
        plays.push_back({folder.path() + "/" + std::to_string(i), "3:1", starts[i].at});
        // Made before the programs start, because each writes its log straight into this folder.
        std::filesystem::create_directory(plays.back().folder);
    }
    const std::vector<MonkeyRun> runs = monkeys(plays);
    for (size_t i = 0; i < starts.size(); ++i) {
        ASSERT_TRUE(WIFEXITED(runs[i].status) && WEXITSTATUS(runs[i].status) == 0)
            << starts[i].at << "\n"
            << runs[i].output;
        EXPECT_NE(screens(runs[i]).find(std::string(" ") + starts[i].screen + " "),
                  std::string::npos)
            << starts[i].at << "\n"
            << runs[i].output;
    }
}

// The ice cream's mixing step ends only after 400 stirring moves of its spoon.
TEST(MonkeyRunTest, ThePlayerStirsTheMixtureUntilItIsDone) {
    TempFolder folder("monkey-stir");
    const MonkeyRun run = monkey(folder.path(), "1:600", "step1:icecream");
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    // The play starts in the step before, so seeing this one shows that the stirring was finished
    // within 600 events.
    EXPECT_NE(screens(run).find(" IcreCreamStep02 "), std::string::npos) << run.output;
}

}  // namespace
