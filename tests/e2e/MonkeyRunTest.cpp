// Random play through the built program: every event is played, the run ends cleanly with its
// report, one seed gives one run, every stage --start-at offers starts, and the player finishes
// a step that wants stirring.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.h"

namespace {

struct MonkeyRun {
    int status = -1;
    std::string output;
};

MonkeyRun monkey(const std::string& folder, const std::string& seedAndEvents,
                 const std::string& startAt = "") {
    const std::string command = std::string("'") + YUMBELLE_PROGRAM + "' --monkey " +
                                seedAndEvents + (startAt.empty() ? "" : " --start-at " + startAt) +
                                " --storage '" + folder + "/storage' --writable '" + folder +
                                "/writable' --content '" YUMBELLE_CONTENT_DIR "' --log '" + folder +
                                "/log.txt'";
    MonkeyRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        run.output += buffer;
    }
    run.status = ::pclose(pipe);
    return run;
}

TEST(MonkeyRunTest, EveryEventIsPlayedAndASeedGivesOneRun) {
    TempFolder first("monkey-a");
    TempFolder second("monkey-b");
    const MonkeyRun a = monkey(first.path(), "11:800");
    const MonkeyRun b = monkey(second.path(), "11:800");
    ASSERT_TRUE(WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0) << a.output;
    EXPECT_NE(a.output.find("monkey seed 11: 800 events played"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("HomeLayer"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("monkey live:"), std::string::npos) << a.output;
    EXPECT_EQ(a.output, b.output);
}

// The screens line of the report, with a space at each end.
std::string screens(const MonkeyRun& run) {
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
    for (const Start& start :
         {Start{"step1:cakepop", "CakePopStep01"}, Start{"step2:cakepop:1", "CakePopStep02"},
          Start{"step3:cakepop:2", "CakePopStep03"}, Start{"step4:cakepop:5", "CakePopStep04"},
          Start{"decoration:cakepop:3", "DecorationLayer:cakepop"},
          Start{"step1:icecream", "IceCreamStep01"}, Start{"step2:icecream:7", "IcreCreamStep02"},
          Start{"decoration:icecream:8", "DecorationLayer:icecream"}}) {
        TempFolder folder("monkey-start");
        const MonkeyRun run = monkey(folder.path(), "3:1", start.at);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << start.at << "\n"
                                                                           << run.output;
        EXPECT_NE(screens(run).find(std::string(" ") + start.screen + " "), std::string::npos)
            << start.at << "\n"
            << run.output;
    }
}

// The ice cream's mixing step ends only after 400 stirring moves of its spoon.
TEST(MonkeyRunTest, ThePlayerStirsTheMixtureUntilItIsDone) {
    TempFolder folder("monkey-stir");
    const MonkeyRun run = monkey(folder.path(), "1:600", "step1:icecream");
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_NE(screens(run).find(" IcreCreamStep02 "), std::string::npos) << run.output;
}

}  // namespace
