/*
 * Runs the whole desktop runner inside the test process against a small test app and checks what
 * comes out: exit status, screenshots, touches, log lines and files. The fixture builds headless
 * options whose output folders lie in a temporary folder, writes the script to a file there, and
 * collects log lines through the engine's sink. A run returns when its script ends, so results are
 * read afterwards from the app, the runner or the disk. Engine singletons outlive a run, which is
 * why some tests reset the settings between steps. The hang test uses a child process, because the
 * watchdog ends the process it runs in.
 */
#include "DesktopRunner.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DesktopTestApp.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/Scheduler.h"
#include "engine/app/Settings.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using desktoptest::DesktopTestApp;

namespace {

// A file that can't be opened gives an empty string, so callers must check for that before they
// compare two results.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Shared setup for the runs. The log sink holds a pointer to the fixture, so it is installed in
// SetUp and taken out again in TearDown, before the fixture is destroyed.
class DesktopRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink(
            [this](const char*, engine::LogPriority priority, const std::string& line) {
                // Lines of all priorities go to m_log; warnings and worse go to m_problems as
                // well, so a test can demand a quiet run by checking that m_problems is empty.
                m_log.push_back(line);
                if (priority >= engine::LogPriority::Warn)
                    m_problems.push_back(line);
            });
    }
    void TearDown() override {
        // Pictures the test decoded after the run are still in the pool.
        engine::AutoreleasePool::getInstance().drain();
        engine::setLogSink({});
    }

    // Headless options with separate writable, storage and shots folders. With an empty script no
    // file is written and scriptPath stays empty, which makes a headless run play the demo unless
    // the caller sets a path.
    desktop::DesktopOptions options(int width, int height, const std::string& script,
                                    const std::string& shots = "shots") {
        desktop::DesktopOptions o;
        o.width = width;
        o.height = height;
        o.headless = true;
        o.contentDir = YUMBELLE_CONTENT_DIR;
        o.writableDir = m_folder + "/writable";
        o.storageDir = m_folder + "/storage";
        o.shotsDir = m_folder + "/" + shots;
        if (!script.empty()) {
            o.scriptPath = m_folder + "/run.script";
            std::ofstream(o.scriptPath) << "size " << width << "x" << height << "\n" << script;
        }
        return o;
    }

    // The runner is gone when this returns. A test that needs its frame count, folders or hooks
    // makes its own runner instead.
    int run(const desktop::DesktopOptions& o, DesktopTestApp& app) {
        desktop::DesktopRunner runner(o);
        return runner.run(app);
    }

    // Runs with the system's temporary folder inside the test's own; returns what it printed.
    std::string runPrinting(desktop::DesktopRunner& runner, DesktopTestApp& app, int& status) {
        // The value is copied because setenv may invalidate the pointer that getenv returned.
        const char* oldTmp = std::getenv("TMPDIR");
        const std::string savedTmp = oldTmp ? oldTmp : "";
        setenv("TMPDIR", m_folder.c_str(), 1);
        testing::internal::CaptureStdout();
        status = runner.run(app);
        const std::string printed = testing::internal::GetCapturedStdout();
        // An unset variable is removed again rather than set to an empty string, which would be a
        // different state for later tests.
        if (oldTmp)
            setenv("TMPDIR", savedTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        return printed;
    }

    // m_folder is initialised from m_temp, so m_temp must stay declared before it.
    TempFolder m_temp{"desktop-runner-test"};
    std::string m_folder = m_temp.path();
    std::vector<std::string> m_log;
    std::vector<std::string> m_problems;
};

TEST_F(DesktopRunnerTest, ScreenshotsHaveTheFrameSizeInPixels) {
    struct Case {
        int width;
        int height;
    };
    for (const Case size : {Case{960, 640}, Case{1920, 1080}, Case{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        DesktopTestApp app;
        // Each size gets its own folder, so a picture left by the previous size can't satisfy the
        // checks.
        const std::string shots = "shots-" + std::to_string(size.width);
        ASSERT_EQ(
            run(options(size.width, size.height, "wait 0.1\nshot a.png\nshot deep/b.png\n", shots),
                app),
            0);
        // The second name lies in a subfolder the test doesn't create; saving the shot has to make
        // it.
        for (const char* name : {"a.png", "deep/b.png"}) {
            engine::RefPtr<engine::Image> image =
                engine::Image::createWithFile(m_folder + "/" + shots + "/" + name);
            ASSERT_TRUE(image) << name;
            EXPECT_EQ(image->getWidth(), size.width);
            EXPECT_EQ(image->getHeight(), size.height);
        }
    }
    EXPECT_TRUE(m_problems.empty()) << m_problems.front();
}

TEST_F(DesktopRunnerTest, TapsReachTheSceneAtDesignPoints) {
    struct Case {
        int width;
        int height;
        engine::Size design;
        float scale;
    };
    // The scale is the smaller of width/960 and height/640, and the design size is the frame
    // divided by it. For 1920x1080 that is min(2, 1.6875) = 1.6875, giving 1137.78x640; for
    // 1024x768 it is min(1.0667, 1.2) = 1.0667, giving 960x720. So the design area grows on one
    // side and is never smaller than 960x640.
    const Case cases[] = {
        {1920, 1080, {1137.7778f, 640.f}, 1.6875f},
        {1024, 768, {960.f, 720.f}, 1.0666667f},
        {960, 640, {960.f, 640.f}, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        DesktopTestApp app;
        // The last tap is 20 points inside the top-right corner of the whole design size.
        const engine::Point corner(c.design.width - 20.f, c.design.height - 20.f);
        // The corner passes through decimal text on its way into the script, so it is compared
        // with a tolerance further down, whereas the whole numbers are compared exactly.
        const std::string script = "tap 100 50\ndrag 10 20 110 220 0.1\ntap " +
                                   std::to_string(corner.x) + " " + std::to_string(corner.y) +
                                   "\nkey back\n";
        ASSERT_EQ(run(options(c.width, c.height, script), app), 0);
        EXPECT_NEAR(app.designSize.width, c.design.width, 0.01f);
        EXPECT_NEAR(app.designSize.height, c.design.height, 0.01f);

        // Two events for the first tap, eight for the drag and two for the last tap. The indices
        // below rely on this order.
        ASSERT_EQ(app.touches.size(), 2u + 8u + 2u);
        EXPECT_EQ(app.touches[0].phase, engine::TouchPhase::Began);
        EXPECT_EQ(app.touches[0].location, engine::Point(100.f, 50.f));
        // In the view: frame pixels from the top-left.
        EXPECT_NEAR(app.touches[0].locationInView.x, 100.f * c.scale, 0.01f);
        // Design points count up from the bottom and view pixels down from the top. At 1920x1080
        // the tap at y = 50 lands at 1080 - 50 * 1.6875 = 995.625.
        EXPECT_NEAR(app.touches[0].locationInView.y, c.height - 50.f * c.scale, 0.01f);
        EXPECT_EQ(app.touches[1].phase, engine::TouchPhase::Ended);
        // A drag of 0.1 s: the press, a move every frame for six frames, the release.
        EXPECT_EQ(app.touches[2].location, engine::Point(10.f, 20.f));
        // Index 2 is the press and 3 to 8 are the moves, so the last move must already be at the
        // drag's end point, before the release at index 9.
        EXPECT_EQ(app.touches[8].phase, engine::TouchPhase::Moved);
        EXPECT_EQ(app.touches[8].location, engine::Point(110.f, 220.f));
        EXPECT_EQ(app.touches[9].phase, engine::TouchPhase::Ended);
        // Of the taps and the drag, only the last tap may hit the corner; a second hit would mean
        // that positions are scaled wrongly.
        ASSERT_EQ(app.cornerHits.size(), 1u);
        EXPECT_NEAR(app.cornerHits[0].x, corner.x, 0.001f);
        EXPECT_NEAR(app.cornerHits[0].y, corner.y, 0.001f);
        EXPECT_EQ(app.keys, (std::vector<std::string>{"pressed 6", "released 6"}));
    }
}

// Two runs of one script must give identical files byte for byte, which holds only if script time
// advances by frames and not by the real clock.
TEST_F(DesktopRunnerTest, TheSameScriptGivesTheSameScreenshots) {
    const std::string script =
        "wait 0.1\ndrag 100 100 600 400 0.5\nshot a.png\nwait 0.25\npress 300 300\nshot b.png\n";
    for (const char* shots : {"first", "second"}) {
        DesktopTestApp app;
        ASSERT_EQ(run(options(960, 640, script, shots), app), 0);
    }
    for (const char* name : {"a.png", "b.png"}) {
        const std::string first = readBytes(m_folder + "/first/" + name);
        // Two missing files would both read as empty and count as equal, so the first must have
        // content.
        ASSERT_FALSE(first.empty()) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the name and not the bytes of two
        // PNG files.
        EXPECT_TRUE(first == readBytes(m_folder + "/second/" + name)) << name << " differs";
    }
    // The marker followed the drag: the picture shows the input, not only a cleared frame.
    engine::RefPtr<engine::Image> image = engine::Image::createWithFile(m_folder + "/first/a.png");
    ASSERT_TRUE(image);
    const auto pixel = [&](int x, int yFromBottom) {
        // Image rows run from the top while the script counts from the bottom, so y = 400 is row
        // 639 - 400 = 239. The pixel at (600, 400) then starts at byte (239 * 960 + 600) * 4 =
        // 920160.
        const uint8_t* p = image->getData() + ((639 - yFromBottom) * 960 + x) * 4;
        return engine::Color4B{p[0], p[1], p[2], p[3]};
    };
    // a.png was taken after the drag and before the press at 300, 300, so the marker is at the
    // drag's end and its starting point shows the background again.
    EXPECT_EQ(pixel(600, 400).r, DesktopTestApp::kMarker.r);
    EXPECT_EQ(pixel(600, 400).b, DesktopTestApp::kMarker.b);
    EXPECT_EQ(pixel(100, 100).b, DesktopTestApp::kBackground.b);
}

TEST_F(DesktopRunnerTest, AShotSavesTheFrameOfItsLineBeforeTheNextInput) {
    // The marker square follows the touch: each picture has it where the lines before put it.
    DesktopTestApp app;
    // The finger stays down across both shots. If a shot were saved late, a.png would already show
    // the marker at the target of the move.
    ASSERT_EQ(run(options(960, 640,
                          "wait 0.1\npress 300 300\nshot a.png\nmove 600 400\nshot "
                          "b.png\nrelease 600 400\n"),
                  app),
              0);
    // A missing picture counts as no marker. That alone would let the EXPECT_FALSE lines pass, so
    // each picture also has an EXPECT_TRUE that needs the file.
    const auto isMarker = [&](const std::string& name, int x, int yFromBottom) {
        engine::RefPtr<engine::Image> image =
            engine::Image::createWithFile(m_folder + "/shots/" + name);
        if (!image)
            return false;
        const uint8_t* p = image->getData() + ((639 - yFromBottom) * 960 + x) * 4;
        return p[0] == DesktopTestApp::kMarker.r && p[2] == DesktopTestApp::kMarker.b;
    };
    EXPECT_TRUE(isMarker("a.png", 300, 300));
    EXPECT_FALSE(isMarker("a.png", 600, 400));
    EXPECT_TRUE(isMarker("b.png", 600, 400));
    EXPECT_FALSE(isMarker("b.png", 300, 300));
    EXPECT_TRUE(m_problems.empty()) << m_problems.front();
}

TEST_F(DesktopRunnerTest, AStopSignalEndsTheRunWith128PlusItsNumber) {
    struct Case {
        int signal;
        int status;
    };
    // The status follows the shell's convention of 128 plus the signal number: 128 + 2 = 130 for
    // SIGINT, 128 + 15 = 143 for SIGTERM and 128 + 1 = 129 for SIGHUP.
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
        SCOPED_TRACE(c.signal);
        DesktopTestApp app;
        desktop::DesktopRunner runner(options(960, 640, "wait 5\n"));
        // The signal comes in the middle of a save, which is finished before the run ends.
        engine::Settings::setFlushHook([&c](engine::FileIo::WriteStage stage) {
            if (stage == engine::FileIo::WriteStage::TemporaryWritten)
                std::raise(c.signal);
            return true;
        });
        // The save is made from inside the loop, at frame 3, so that the signal arrives while a
        // frame is being worked on.
        runner.setFrameHook([](uint64_t frame) {
            if (frame == 3) {
                engine::Settings::getInstance()->setFloatForKey("saved", 7.f);
                engine::Settings::getInstance()->flush();
            }
        });
        EXPECT_EQ(runner.run(app), c.status);
        // The hook refers to this iteration's c, so it must be removed before the iteration ends.
        engine::Settings::setFlushHook({});
        // The frame under way is finished, and nothing after it: the script had 300 frames.
        EXPECT_EQ(runner.getFramesDrawn(), 4u);
        const std::string said = "stopped by signal " + std::to_string(c.signal);
        EXPECT_NE(std::find(m_log.begin(), m_log.end(), said), m_log.end()) << said;
        // Dropping the instance makes the next one load from the file, so the 7 read back was
        // really saved and isn't just still in memory.
        engine::Settings::resetInstance();
        EXPECT_EQ(engine::Settings::getInstance()->getFloatForKey("saved", 0.f), 7.f);
        engine::Settings::resetInstance();
        // The three runs share one writable folder. Without this a later signal's check could pass
        // on the value an earlier run had saved.
        fs::remove(m_folder + "/writable/settings.json");
    }
}

// A frame that never returns ends the run, and the log says where it stood.
TEST_F(DesktopRunnerTest, HangWatchdogNamesTheFrameTheScreenAndTheScriptLine) {
    const desktop::DesktopOptions o = options(960, 640, "wait 0.05\ntap 100 100\nwait 5\n");
    const std::string log = m_folder + "/hang.log";
    // Flushed before the fork, as the child would otherwise inherit buffered output and might
    // print it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The inherited sink would collect lines in the child's copy of the fixture, where the
        // parent can't see them. The child logs to a file instead, which the parent reads after it
        // ends.
        engine::setLogSink({});
        desktop::DesktopOptions logged = o;
        logged.logFile = log;
        DesktopTestApp app;
        desktop::DesktopRunner runner(logged);
        // A limit of 300 ms against a sleep of 30 s leaves no doubt about which comes first, and
        // keeps the test short.
        runner.setHangLimitMs(300);
        runner.setFrameHook([](uint64_t frame) {
            if (frame == 6) {
                // Its address serves as the owner of the scheduled call. Being static, it is still
                // valid after the hook has returned and the call is made.
                static int owner;
                // The sleep is scheduled with no delay instead of being done in the hook, so that
                // it blocks inside the frame, where the game's own code would hang.
                engine::Director::getInstance()->getScheduler()->scheduleOnce(
                    [](float) { std::this_thread::sleep_for(std::chrono::seconds(30)); }, &owner,
                    "hang", 0.f, false);
            }
        });
        // Adding 100 keeps a run that returns normally apart from the watchdog's status 3. _exit
        // leaves without running the exit handlers and test cleanup that the child inherited from
        // the parent.
        _exit(runner.run(app) + 100);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::string text = readBytes(log);
    // By frame 7 the short wait, three frames at 60 a second, and the tap are over, so the long
    // wait is the command under way.
    EXPECT_NE(text.find("script: frame 7 has not returned"), std::string::npos) << text;
    EXPECT_NE(text.find("screen engine::Scene"), std::string::npos) << text;
    // The size line is line 1: the tap is line 3, the wait under way line 4.
    EXPECT_NE(text.find("script line 4"), std::string::npos) << text;
}

TEST_F(DesktopRunnerTest, RelativeContentAndWritableFoldersAreReadWhereTheyAre) {
    // A player starts the program with folders named from where the shell stands.
    std::vector<char> saved(4096);
    ASSERT_TRUE(::getcwd(saved.data(), saved.size()));
    // The working folder belongs to the whole process, so the findings are gathered in local
    // variables, and most are checked only after the old folder is restored.
    ASSERT_EQ(::chdir(m_folder.c_str()), 0);
    desktop::DesktopOptions o = options(960, 640, "wait 0.05\n");
    o.contentDir = fs::relative(YUMBELLE_CONTENT_DIR, m_folder).string();
    o.writableDir = "./writable";
    // Makes sure that the path really climbs out of the temporary folder, since an absolute one
    // would prove nothing here.
    ASSERT_EQ(o.contentDir.rfind("..", 0), 0u) << o.contentDir;
    DesktopTestApp app;
    const int status = run(o, app);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string contentRoot = files->getContentRoot();
    const bool readsContent = files->isFileExist("images/ui/android_loading.png");
    const std::string writable = files->getWritablePath();
    // What one launch keeps in its settings the next launch reads back.
    engine::Settings::resetInstance();
    engine::Settings::getInstance()->setBoolForKey("kept", true);
    const bool flushed = engine::Settings::getInstance()->flush();
    engine::Settings::resetInstance();
    const bool readBack = engine::Settings::getInstance()->getBoolForKey("kept", false);
    engine::Settings::resetInstance();
    files->reset();
    ASSERT_EQ(::chdir(saved.data()), 0);

    EXPECT_EQ(status, 0);
    // The root may still hold ".." pieces, so both paths are normalised by text before they are
    // compared.
    EXPECT_EQ(fs::path(contentRoot).lexically_normal(),
              fs::path(YUMBELLE_CONTENT_DIR).lexically_normal());
    EXPECT_TRUE(readsContent) << contentRoot;
    // The leading "./" is gone and the path is absolute, so it still names the same folder if the
    // working folder changes later.
    EXPECT_EQ(writable, m_folder + "/writable/");
    EXPECT_TRUE(flushed);
    EXPECT_TRUE(fs::is_regular_file(m_folder + "/writable/settings.json"));
    EXPECT_TRUE(readBack);
}

TEST_F(DesktopRunnerTest, BadScriptStopsTheRunBeforeItStarts) {
    DesktopTestApp app;
    // The mistake is on the last line, behind two valid commands. With no launch at all, the
    // script must have been checked as a whole before the first command was played.
    EXPECT_EQ(run(options(960, 640, "wait 1\ntap 1 2\nhop 3 4\n"), app), 1);
    EXPECT_EQ(app.launches, 0);
    ASSERT_EQ(m_problems.size(), 1u);
    EXPECT_EQ(m_problems[0], "script:4: unknown command 'hop'");
}

// A script's coordinates are design points of the size it names: played on another shape it
// would tap elsewhere, so it is not played at all. The same shape at another size has the same
// design points; a script that does not say plays as written, with a warning.
TEST_F(DesktopRunnerTest, AScriptPlaysOnlyOnTheShapeItWasWrittenFor) {
    struct Case {
        const char* sizeLine;
        int width;
        int height;
        int status;
        size_t problems;
    };
    // Shapes are compared by the ratio of their sides: 960x640 and 480x320 are both 1.5 and match,
    // while 1920x1080 is about 1.78 and 2340x1080 about 2.17. A mismatch ends with status 2 and
    // one problem; a missing size line plays with status 0, and its one problem is the warning.
    const Case cases[] = {
        {"size 960x640\n", 1920, 1080, 2, 1},
        {"size 2340x1080\n", 960, 640, 2, 1},
        {"size 960x640\n", 480, 320, 0, 0},
        {"size 960X640\n", 960, 640, 0, 0},
        {"", 1920, 1080, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sizeLine) + std::to_string(c.width));
        m_problems.clear();
        DesktopTestApp app;
        // Passing an empty script keeps options() from adding its own size line; the case writes
        // the file itself, with or without one.
        desktop::DesktopOptions o = options(c.width, c.height, "");
        o.shotsDir = m_folder + "/shape-shots";
        o.scriptPath = m_folder + "/shape.script";
        std::ofstream(o.scriptPath) << c.sizeLine << "wait 0.05\nshot a.png\n";
        // All cases use the same folder, so an earlier picture has to go before its presence can
        // say anything about this run.
        fs::remove_all(o.shotsDir);
        EXPECT_EQ(run(o, app), c.status);
        EXPECT_EQ(fs::exists(o.shotsDir + "/a.png"), c.status == 0);
        ASSERT_EQ(m_problems.size(), c.problems);
        if (c.status != 0) {
            EXPECT_EQ(app.launches, 0);
            // Skips "size " and takes six characters, "960x64" or "2340x1", enough to recognise
            // the script's size in the message. This works only for refused cases, as substr(5) on
            // the empty size line would throw.
            EXPECT_NE(m_problems[0].find(std::string(c.sizeLine).substr(5, 6)), std::string::npos)
                << m_problems[0];
            // The message also has to name the size the run was started with, in the form of the
            // option.
            EXPECT_NE(m_problems[0].find("--size " + std::to_string(c.width) + "x"),
                      std::string::npos)
                << m_problems[0];
        }
    }
}

// Without its pictures the game would play invisibly to the end: the run stops first.
TEST_F(DesktopRunnerTest, AMissingOrEmptyContentFolderStopsTheRunWithStatusTwo) {
    fs::create_directories(m_folder + "/empty");
    std::ofstream(m_folder + "/plain") << "a file";
    // A path that doesn't exist, a folder with nothing in it and a plain file must all be refused
    // alike, before the app is launched.
    for (const std::string& content :
         {m_folder + "/missing", m_folder + "/empty", m_folder + "/plain"}) {
        SCOPED_TRACE(content);
        m_problems.clear();
        DesktopTestApp app;
        desktop::DesktopOptions o = options(960, 640, "wait 0.05\n");
        o.contentDir = content;
        EXPECT_EQ(run(o, app), 2);
        EXPECT_EQ(app.launches, 0);
        ASSERT_EQ(m_problems.size(), 1u);
        EXPECT_NE(m_problems[0].find("no content pack in '" + content + "'"), std::string::npos)
            << m_problems[0];
    }
}

// A headless run told nothing of its folders keeps its files (and its log) in a temporary
// folder of its own and says where; given both folders it makes none.
TEST_F(DesktopRunnerTest, AHeadlessRunWithoutFoldersKeepsItsFilesToItself) {
    DesktopTestApp app;
    desktop::DesktopOptions o = options(960, 640, "wait 0.05\n");
    o.storageDir.clear();
    o.writableDir.clear();
    desktop::DesktopRunner runner(o);
    int status = 0;
    const std::string printed = runPrinting(runner, app, status);
    // Read before the second run, which sets the writable path of the shared FileUtils to its own
    // folder.
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    DesktopTestApp again;
    desktop::DesktopRunner told(options(960, 640, "wait 0.05\n"));
    int toldStatus = 0;
    EXPECT_EQ(runPrinting(told, again, toldStatus), "");
    EXPECT_EQ(toldStatus, 0);
    EXPECT_EQ(status, 0);
    const std::string folder = runner.getRunFolder();
    // The folder starts with m_folder because runPrinting points TMPDIR there, so it disappears
    // with the test's other files.
    EXPECT_EQ(folder.rfind(m_folder + "/yumbelle-run-", 0), 0u) << folder;
    EXPECT_EQ(printed, "this run keeps its files in " + folder + "\n");
    EXPECT_EQ(writable, folder + "/writable/");
    EXPECT_TRUE(fs::is_regular_file(folder + "/writable/yumbelle.log"));
    EXPECT_EQ(told.getRunFolder(), "");
}

TEST_F(DesktopRunnerTest, ScriptWithoutQuitEndsAfterItsLastCommand) {
    DesktopTestApp app;
    desktop::DesktopRunner runner(options(960, 640, "log halfway there\nwait 0.5\n"));
    EXPECT_EQ(runner.run(app), 0);
    // At 60 frames a second, 0.5 s is 30 frames. The log line takes no frame of its own, and none
    // is drawn after the last command.
    EXPECT_EQ(runner.getFramesDrawn(), 30u);
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "script: halfway there"), m_log.end());
}

TEST_F(DesktopRunnerTest, FailedScreenshotFailsTheRun) {
    DesktopTestApp app;
    // A plain file stands where the shots folder should be, so no picture can be created below it.
    std::ofstream(m_folder + "/file") << "not a folder";
    desktop::DesktopOptions o = options(960, 640, "shot a.png\n");
    o.shotsDir = m_folder + "/file";
    // The run reports the lost picture in its status as well as in the log, so a caller that looks
    // only at the status still notices.
    EXPECT_EQ(run(o, app), 1);
    EXPECT_FALSE(m_problems.empty());
}

TEST_F(DesktopRunnerTest, DemoWritesItsScreenshotsToTheFolderItNames) {
    DesktopTestApp app;
    // A small frame: the demo plays every line of its script, and a large one only costs time.
    desktop::DesktopOptions o = options(120, 80, "");
    o.shotsDir.clear();
    o.storageDir.clear();
    o.writableDir.clear();
    desktop::DesktopRunner runner(o);
    int status = 0;
    const std::string printed = runPrinting(runner, app, status);
    ASSERT_EQ(status, 0);
    const std::string folder = runner.getDemoShotsFolder();
    EXPECT_EQ(folder.rfind(m_folder + "/yumbelle-demo-", 0), 0u) << folder;
    EXPECT_EQ(printed,
              "demo screenshots in " + folder + ", the game's files and log beside them\n");
    EXPECT_TRUE(fs::is_regular_file(folder + "/writable/yumbelle.log"));
    int pictures = 0;
    // Looks only at the top level of the folder, where the pictures belong, and adds 1 for each
    // file with the extension .png.
    for (const auto& entry : fs::directory_iterator(folder))
        pictures += entry.path().extension() == ".png";
    EXPECT_GE(pictures, 3);
    // Shows that the demo's input reached the app, which pictures alone would not prove.
    EXPECT_GT(app.touches.size(), 0u);
}

}  // namespace
