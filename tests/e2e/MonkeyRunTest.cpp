// Random play through the built program: every event is played, the run ends cleanly with its
// report, and one seed gives one run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.h"

namespace {

// The raw wait status from pclose, to be read with WIFEXITED and WEXITSTATUS; it stays -1 if the
// program could not be started through popen.
struct MonkeyRun {
    int status = -1;
    std::string output;
};

MonkeyRun monkey(const std::string& folder, const std::string& seedAndEvents) {
    const std::string command = std::string("'") + YUMBELLE_PROGRAM + "' --monkey " +
                                seedAndEvents + " --storage '" + folder + "/storage' --writable '" +
                                folder + "/writable' --content '" YUMBELLE_CONTENT_DIR "' --log '" +
                                folder + "/log.txt'";
    MonkeyRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        run.output += buffer;
    }
    // pclose waits for the program to end, so the output has to be read to its end first.
    run.status = ::pclose(pipe);
    return run;
}

TEST(MonkeyRunTest, EveryEventIsPlayedAndASeedGivesOneRun) {
    // Separate folders keep the second run from finding files the first one saved.
    TempFolder first("monkey-a");
    TempFolder second("monkey-b");
    const MonkeyRun a = monkey(first.path(), "11:800");
    const MonkeyRun b = monkey(second.path(), "11:800");
    ASSERT_TRUE(WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0) << a.output;
    EXPECT_NE(a.output.find("monkey seed 11: 800 events played"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("HomeLayer"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("monkey live:"), std::string::npos) << a.output;
    // The whole standard output is compared, so nothing that differs between runs, such as a
    // folder path, may be printed there.
    EXPECT_EQ(a.output, b.output);
}

}  // namespace
