#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace {

// With a log file the file has every line, and the console the lines a player needs to see
// (or every line, when asked to be verbose).
TEST(LogTest, AFileHasEveryLineAndTheConsoleThoseAtItsPriority) {
    TempFolder temp("log-test");
    struct Case {
        engine::LogPriority console;
        std::string shown;
    };
    const Case cases[] = {
        {engine::LogPriority::Warn, "W/t: careful\nE/t: broken\n"},
        {engine::LogPriority::Verbose, "D/t: detail\nI/t: news\nW/t: careful\nE/t: broken\n"},
    };
    for (const Case& c : cases) {
        const std::string path = temp.path() + "/game.log";
        ASSERT_TRUE(engine::setLogFile(path));
        engine::setConsolePriority(c.console);
        testing::internal::CaptureStderr();
        engine::log("t", engine::LogPriority::Debug, "detail");
        engine::log("t", engine::LogPriority::Info, "%s", "news");
        engine::log("t", engine::LogPriority::Warn, "careful");
        engine::log("t", engine::LogPriority::Error, "broken");
        const std::string console = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(engine::setLogFile(""));
        engine::setConsolePriority(engine::LogPriority::Warn);
        EXPECT_EQ(console, c.shown);
        EXPECT_EQ(readFile(path), "D/t: detail\nI/t: news\nW/t: careful\nE/t: broken\n");
        writeFile(path, "");
    }
    // Without a file every line goes to the console.
    testing::internal::CaptureStderr();
    engine::log("t", engine::LogPriority::Debug, "detail");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "D/t: detail\n");
}

}  // namespace
