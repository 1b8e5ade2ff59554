#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "Screenshot.h"
#include "Trips.h"

namespace e2e {
namespace {

// The built program itself, run as a player's shell runs it.
class ProgramRunTest : public ::testing::Test {
protected:
    // Runs `yumbelle --headless` on the shape with the script; returns how it ended.
    std::string runProgram(const ScreenShape& shape, const Script& script, const std::string& run,
                           const std::vector<std::string>& more = {}) {
        const std::string folder = m_player.folder() + "/" + run;
        std::filesystem::create_directories(folder);
        const std::string scriptPath = folder + "/game.script";
        std::ofstream(scriptPath) << "size " << shape.name() << "\n" << script.text();
        const std::vector<std::string> arguments = {
            YUMBELLE_PROGRAM, "--headless",         "--size",     shape.name(),
            "--script",       scriptPath,           "--shots",    folder + "/shots",
            "--storage",      folder + "/storage",  "--writable", folder + "/writable",
            "--content",      YUMBELLE_CONTENT_DIR, "--log",      folder + "/log.txt"};
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        for (const std::string& argument : more)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            execv(YUMBELLE_PROGRAM, argv.data());
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            return "not run";
        if (WIFEXITED(status))
            return "exit " + std::to_string(WEXITSTATUS(status));
        return "signal " + std::to_string(WTERMSIG(status));
    }

    std::string logOf(const std::string& run) {
        return readFile(m_player.folder() + "/" + run + "/log.txt");
    }
    std::string shotOf(const std::string& run, const std::string& name) {
        return m_player.folder() + "/" + run + "/shots/" + name;
    }

    GamePlayer m_player;
};

TEST_F(ProgramRunTest, YesOnTheExitQuestionEndsTheProgramWithStatusZero) {
    const ScreenShape shape{2340, 1080};
    EXPECT_EQ(runProgram(shape, exitQuestion(shape), "exit"), "exit 0");
    const std::string log = logOf("exit");
    EXPECT_NE(log.find("script: check asked-once-more"), std::string::npos) << log;
    EXPECT_EQ(log.find("script: check after-yes"), std::string::npos) << log;
    EXPECT_EQ(log.find("still running after yes"), std::string::npos) << log;
}

// The program ends at once after its last frame, without the usual clean-up: what it wrote
// must still be whole on disk when its parent sees it end.
TEST_F(ProgramRunTest, FilesAreWholeWhenTheProgramHasEnded) {
    const ScreenShape shape{960, 640};
    Script script;
    // The home screen, after the loading screen, is where the first launch saves the settings.
    script.wait(0.5f).log("half a second in").wait(3.f);
    const std::string folder = m_player.folder() + "/files";
    ASSERT_EQ(runProgram(shape, script, "files", {"--frame-stats", folder + "/frames.txt"}),
              "exit 0");
    const std::string log = logOf("files");
    EXPECT_NE(log.find("script: half a second in"), std::string::npos) << log;
    const size_t last = log.find("last frame ended");
    ASSERT_NE(last, std::string::npos) << log;
    EXPECT_NE(log.find("frame stats", last), std::string::npos) << log;
    EXPECT_EQ(log.back(), '\n');
    // The summary is written as the file is closed, after the last frame.
    const std::string frames = readFile(folder + "/frames.txt");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), '\n');
    EXPECT_NE(frames.rfind("\n# "), std::string::npos) << frames.substr(frames.size() - 200);
    // The settings the first launch wrote are there, and not left as a temporary beside them.
    EXPECT_FALSE(readFile(folder + "/writable/settings.json").empty());
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/writable"))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(ProgramRunTest, TheSameScriptGivesTheSameScreenshotsAsTheSuiteSees) {
    const ScreenShape shape{1920, 1080};
    const Script trip = wholeTrip(shape);
    ASSERT_EQ(runProgram(shape, trip, "first"), "exit 0") << logOf("first");
    ASSERT_EQ(runProgram(shape, trip, "second"), "exit 0") << logOf("second");
    // The suite's own games go through the same runner and delegate as the program.
    const GameRecord inSuite = m_player.play(shape, trip, "suite");
    ASSERT_EQ(inSuite.processEnd, "exit 0");

    for (const char* name : {"loading.png", "home.png", "wait.png", "choice.png", "first-step.png",
                             "start-over.png", "new-home.png"}) {
        // A missing file reads as an empty string, so without the next check three missing
        // pictures would count as equal.
        const std::string first = readFile(shotOf("first", name));
        ASSERT_FALSE(first.empty()) << name;
        const std::string second = readFile(shotOf("second", name));
        const std::string suite = readFile(inSuite.path(name));
        EXPECT_TRUE(second == first)
            << name << ": first run " << hashOf(first) << ", second run " << hashOf(second);
        EXPECT_TRUE(suite == first)
            << name << ": program " << hashOf(first) << ", suite " << hashOf(suite);
    }
}

}  // namespace
}  // namespace e2e
