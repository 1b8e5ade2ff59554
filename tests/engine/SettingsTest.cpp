/*
 * Exercises a store of bool and float settings kept as one JSON file in the writable folder: what
 * survives a restart, which input is refused on loading, and what a failed or interrupted flush
 * leaves on disk. Dropping the singleton with resetInstance stands for a restart, because the next
 * getInstance starts again from the file. The fixture gives each test its own temporary folder and
 * collects log lines of warning priority and above, so tests can check how often a fault is
 * reported. A test that plants a file by hand must do so before the getInstance that is to load
 * it.
 */
#include "engine/app/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/FileUtils.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setWritablePath(m_folder);
        Settings::resetInstance();
        engine::setLogSink(
            [this](const char*, engine::LogPriority priority, const std::string& line) {
                if (priority >= engine::LogPriority::Warn)
                    m_logged.push_back(line);
            });
    }
    // The sink captures this fixture, and the sink and flush hook are both process-wide, so they
    // are cleared before the fixture's members are destroyed; otherwise a later log line would
    // write into a dead vector.
    void TearDown() override {
        engine::setLogSink({});
        Settings::setFlushHook({});
        Settings::resetInstance();
        FileUtils::getInstance()->reset();
    }

    std::string filePath() const { return m_folder + "/" + Settings::kFileName; }
    void writeFile(const std::string& text) const {
        std::ofstream(filePath(), std::ios::binary) << text;
    }
    std::string readFile() const {
        std::ifstream in(filePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Writes a known good file through the store itself.
    void writeKnownSettings() {
        Settings* settings = Settings::getInstance();
        settings->setBoolForKey("Lanched", true);
        settings->setFloatForKey("musicVolume", 0.25f);
        ASSERT_TRUE(settings->flush());
        Settings::resetInstance();
    }

    TempFolder m_temp{"settings-test"};
    // Initialised from m_temp, so it must stay declared after it: members are built in declaration
    // order.
    std::string m_folder = m_temp.path();
    std::vector<std::string> m_logged;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    Settings* settings = Settings::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("Lanched"));
    settings->setBoolForKey("Lanched", true);
    settings->setBoolForKey("music", false);
    settings->setFloatForKey("musicVolume", 0.f);
    settings->setFloatForKey("effectVolume", 0.7f);
    ASSERT_TRUE(settings->flush());

    Settings::resetInstance();
    Settings* restarted = Settings::getInstance();
    EXPECT_TRUE(restarted->getBoolForKey("Lanched"));
    // The defaults given here are the opposite of what was stored, so a lost key cannot pass for a
    // value that was read back.
    EXPECT_FALSE(restarted->getBoolForKey("music", true));
    EXPECT_EQ(restarted->getFloatForKey("musicVolume", 1.f), 0.f);
    EXPECT_EQ(restarted->getFloatForKey("effectVolume"), 0.7f);
    EXPECT_TRUE(m_logged.empty());
}

TEST_F(SettingsTest, UnflushedValuesAreNotOnDisk) {
    Settings::getInstance()->setBoolForKey("Fav", true);
    Settings::resetInstance();
    EXPECT_FALSE(Settings::getInstance()->getBoolForKey("Fav"));
}

TEST_F(SettingsTest, MissingKeysAndOtherTypesGiveTheDefault) {
    Settings* settings = Settings::getInstance();
    settings->setBoolForKey("flag", true);
    settings->setFloatForKey("level", 0.5f);
    // A bool is not turned into a number: true reads as the default 3, not as 1.
    EXPECT_EQ(settings->getFloatForKey("flag", 3.f), 3.f);
    // Asked with both defaults, since a converted 0.5 would answer the same each time; here the
    // answer follows the default.
    EXPECT_TRUE(settings->getBoolForKey("level", true));
    EXPECT_FALSE(settings->getBoolForKey("level", false));
    EXPECT_EQ(settings->getFloatForKey("absent", -1.f), -1.f);
    // A later set of the other type replaces the value.
    settings->setFloatForKey("flag", 2.f);
    EXPECT_EQ(settings->getFloatForKey("flag"), 2.f);
}

TEST_F(SettingsTest, ADamagedFileReadsAsEmptyWithALogLine) {
    writeKnownSettings();
    const std::string good = readFile();
    // The second entry passes its length because it holds zero bytes, at which a plain char
    // pointer would end the string. The fourth is valid JSON but counts as damaged too, because
    // its top level is an array and not an object.
    const std::vector<std::string> damaged = {
        good.substr(0, good.size() / 2),
        std::string("\x89PNG\r\n\x1a\n\0\0garbage\xff\xfe", 20),
        "",
        "[true, 1.0]",
        "{\"Lanched\": tru",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(::testing::PrintToString(text));
        writeFile(text);
        Settings::resetInstance();
        m_logged.clear();
        Settings* settings = Settings::getInstance();
        EXPECT_FALSE(settings->hasKey("Lanched"));
        EXPECT_FALSE(settings->hasKey("musicVolume"));
        EXPECT_EQ(m_logged.size(), 1u);
        // The damaged file is kept aside, in place of the one set aside before.
        EXPECT_FALSE(fs::exists(filePath()));
        {
            std::ifstream in(filePath() + Settings::kSetAsideSuffix, std::ios::binary);
            std::stringstream kept;
            kept << in.rdbuf();
            EXPECT_EQ(kept.str(), text);
        }
        // The next flush replaces the damaged file with a good one.
        settings->setBoolForKey("Lanched", true);
        ASSERT_TRUE(settings->flush());
        Settings::resetInstance();
        EXPECT_TRUE(Settings::getInstance()->getBoolForKey("Lanched"));
    }
}

TEST_F(SettingsTest, ABadValueOrKeyCostsThatEntryAlone) {
    struct Case {
        const char* what;
        std::string entry;
    };
    // The first two are well-formed JSON numbers beyond a double's largest value, about 1.8e308.
    // The raw strings keep their backslash, so it is the JSON parser that meets the escape.
    const std::vector<Case> cases = {
        {"a number beyond a double", R"("effectVolume": 1e400)"},
        {"a negative one", R"("effectVolume": -2e999)"},
        {"a key that is not UTF-8", "\"bad\xff\xfekey\": true"},
        {"a value that is not UTF-8", "\"name\": \"\xc3\x28\""},
        {"a raw control character in a key", "\"a\x01b\": true"},
        {"a lone surrogate escape", R"("\ud800": false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad entry stands between good ones, so music shows that what came before it is kept,
        // and the other two that reading goes on after it.
        writeFile("{\"music\": false, " + c.entry + ", \"musicVolume\": 0.3, \"Lanched\": true}");
        Settings::resetInstance();
        m_logged.clear();
        Settings* settings = Settings::getInstance();
        EXPECT_FALSE(settings->getBoolForKey("music", true));
        EXPECT_EQ(settings->getFloatForKey("musicVolume", 1.f), 0.3f);
        EXPECT_TRUE(settings->getBoolForKey("Lanched"));
        EXPECT_FALSE(settings->hasKey("effectVolume"));
        EXPECT_EQ(m_logged.size(), 1u);
        // Nothing is set aside: one bad entry does not make the file a damaged one.
        EXPECT_FALSE(fs::exists(filePath() + Settings::kSetAsideSuffix));
    }
}

// A damaged file that cannot be moved aside stays where it is, and the log says why.
TEST_F(SettingsTest, ADamagedFileThatCannotBeMovedAsideIsLeftAndLogged) {
    // Fails every rename as a read-only file system would and leaves the other calls to the base
    // class. The destructor unsets it, so even an ASSERT that ends the test early leaves no
    // pointer to a dead local.
    struct NoRename : engine::FileIo {
        ~NoRename() override { engine::FileIo::set(nullptr); }
        int rename(const char*, const char*) override {
            errno = EROFS;
            return -1;
        }
    } noRename;
    engine::FileIo::set(&noRename);
    writeFile("{\"Lanched\": tru");
    Settings::resetInstance();
    m_logged.clear();
    EXPECT_FALSE(Settings::getInstance()->hasKey("Lanched"));
    ASSERT_EQ(m_logged.size(), 1u);
    EXPECT_NE(m_logged[0].find("could not be moved aside"), std::string::npos) << m_logged[0];
    EXPECT_TRUE(fs::exists(filePath()));
    EXPECT_FALSE(fs::exists(filePath() + Settings::kSetAsideSuffix));
}

TEST_F(SettingsTest, AFileBeyondAMegabyteIsSetAsideUnread) {
    // Sparse: 4 GiB that would take a whole read (or an allocation of that size) to see.
    { std::ofstream(filePath()) << "{\"music\": false}"; }
    fs::resize_file(filePath(), uintmax_t{4} << 30);
    Settings* settings = Settings::getInstance();
    EXPECT_FALSE(settings->hasKey("music"));
    ASSERT_EQ(m_logged.size(), 1u);
    EXPECT_NE(m_logged[0].find("larger than"), std::string::npos) << m_logged[0];
    EXPECT_TRUE(fs::exists(filePath() + Settings::kSetAsideSuffix));

    // Just beyond the limit, and valid JSON: still not read.
    Settings::resetInstance();
    m_logged.clear();
    // The padding alone is as long as the limit, so the braces and keys around it put the file a
    // few bytes over.
    const std::string big =
        "{\"music\": false, \"pad\": \"" + std::string(Settings::kMaxFileBytes, 'x') + "\"}";
    writeFile(big);
    EXPECT_FALSE(Settings::getInstance()->hasKey("music"));
    EXPECT_EQ(fs::file_size(filePath() + Settings::kSetAsideSuffix), big.size());
}

TEST_F(SettingsTest, EntriesOfUnknownTypesAreSkipped) {
    writeFile(R"({"music": true, "name": "x", "list": [1], "musicVolume": 0.5})");
    Settings* settings = Settings::getInstance();
    EXPECT_TRUE(settings->getBoolForKey("music"));
    EXPECT_EQ(settings->getFloatForKey("musicVolume"), 0.5f);
    EXPECT_FALSE(settings->hasKey("name"));
    EXPECT_EQ(m_logged.size(), 2u);
}

// Found by fuzzing: a number beyond a float's range read as infinity and was written back as
// null, so a value read changed on the next start.
TEST_F(SettingsTest, NumbersBeyondAFloatAreSkippedAndTheRestWritesBackTheSame) {
    // A float ends near 3.4e38, so 1e39 and -1e300 are out of range although a double holds them.
    // 1e-50 is below the smallest float and rounds to 0, which is kept as a value.
    writeFile(R"({"musicVolume": 1e39, "effectVolume": -1e300, "music": true, "tiny": 1e-50})");
    Settings* settings = Settings::getInstance();
    EXPECT_FALSE(settings->hasKey("musicVolume"));
    EXPECT_FALSE(settings->hasKey("effectVolume"));
    EXPECT_EQ(m_logged.size(), 2u);
    ASSERT_TRUE(settings->flush());
    Settings::resetInstance();
    settings = Settings::getInstance();
    EXPECT_TRUE(settings->getBoolForKey("music"));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(settings->getFloatForKey("tiny", -1.f), 0.f);
    // Still the two lines of the first load: the flushed file no longer holds the skipped entries.
    EXPECT_EQ(m_logged.size(), 2u);
}

TEST_F(SettingsTest, AnUnreadableFileReadsAsEmptyAndAFailedFlushSaysSo) {
    // A folder under the file's name can neither be read as a file nor be replaced by renaming a
    // file onto it, so loading and flushing both fail.
    fs::create_directory(filePath());
    Settings* settings = Settings::getInstance();
    EXPECT_FALSE(settings->hasKey("Lanched"));
    EXPECT_FALSE(m_logged.empty());
    settings->setBoolForKey("Lanched", true);
    EXPECT_FALSE(settings->flush());
    EXPECT_FALSE(fs::exists(engine::FileIo::temporaryPathFor(filePath())));
}

TEST_F(SettingsTest, ANamedPipeInPlaceOfTheFileIsSkippedWithoutWaiting) {
    ASSERT_EQ(mkfifo(filePath().c_str(), 0644), 0);
    // Opening the pipe to read would wait for a writer that never comes: the alarm ends the
    // test program rather than let it hang.
    alarm(20);
    Settings* settings = Settings::getInstance();
    alarm(0);
    EXPECT_FALSE(settings->hasKey("Lanched"));
    ASSERT_EQ(m_logged.size(), 1u);
    EXPECT_NE(m_logged[0].find("not a regular file"), std::string::npos) << m_logged[0];
    // The next flush puts a settings file in its place.
    settings->setBoolForKey("Lanched", true);
    ASSERT_TRUE(settings->flush());
    Settings::resetInstance();
    EXPECT_TRUE(fs::is_regular_file(filePath()));
    EXPECT_TRUE(Settings::getInstance()->getBoolForKey("Lanched"));
}

TEST_F(SettingsTest, AFlushThatFailsHalfWayKeepsTheOldFile) {
    for (Settings::FlushStage failing :
         {Settings::FlushStage::TemporaryWritten, Settings::FlushStage::TemporarySynced}) {
        writeKnownSettings();
        const std::string before = readFile();
        // A hook that returns false makes flush give up at that stage; the other stage is let
        // through, so each round stops at a different point.
        Settings::setFlushHook([failing](Settings::FlushStage stage) { return stage != failing; });
        Settings* settings = Settings::getInstance();
        settings->setFloatForKey("musicVolume", 1.f);
        EXPECT_FALSE(settings->flush());
        EXPECT_EQ(readFile(), before);
        EXPECT_FALSE(fs::exists(engine::FileIo::temporaryPathFor(filePath())));
        // Must be cleared before the next round, whose writeKnownSettings needs a flush that
        // succeeds.
        Settings::setFlushHook({});
        Settings::resetInstance();
    }
    EXPECT_FALSE(m_logged.empty());
}

TEST_F(SettingsTest, AProcessKilledDuringAFlushLeavesTheOldFile) {
    writeKnownSettings();
    const std::string before = readFile();
    const std::string temporary = engine::FileIo::temporaryPathFor(filePath());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Runs in the child only: fork copied its memory, while the folder on disk is shared with
        // the parent.
        Settings::setFlushHook([&temporary](Settings::FlushStage) {
            // Dies with the temporary half-written, before the rename.
            truncate(temporary.c_str(), 7);
            // _exit skips destructors and exit handlers, so the child does not run the fixture's
            // clean-up and remove the folder the parent still needs.
            _exit(0);
            return true;
        });
        Settings* settings = Settings::getInstance();
        settings->setFloatForKey("musicVolume", 1.f);
        settings->flush();
        // Reached only if the flush never called the hook; the parent tells this from the intended
        // death by the exit status.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(readFile(), before);
    Settings* settings = Settings::getInstance();
    EXPECT_EQ(settings->getFloatForKey("musicVolume"), 0.25f);
    // The leftover temporary does not get in the way of the next flush.
    settings->setFloatForKey("musicVolume", 0.5f);
    EXPECT_TRUE(settings->flush());
    Settings::resetInstance();
    EXPECT_EQ(Settings::getInstance()->getFloatForKey("musicVolume"), 0.5f);
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SettingsTest, FlushCreatesAMissingWritableFolder) {
    // Two levels are missing, so creating just the last one would not be enough.
    FileUtils::getInstance()->setWritablePath(m_folder + "/nested/deeper");
    Settings::resetInstance();
    Settings::getInstance()->setBoolForKey("Fav", true);
    ASSERT_TRUE(Settings::getInstance()->flush());
    EXPECT_TRUE(fs::is_regular_file(m_folder + "/nested/deeper/" + Settings::kFileName));
}

}  // namespace
