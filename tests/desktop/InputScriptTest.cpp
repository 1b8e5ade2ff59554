/*
 * Checks the path of an input script from text to frames: parsing turns lines into commands or a
 * single error, and a player hands those commands to a target, frame by frame. The parser tests
 * compare exact messages and line numbers, and the loading test covers which files are read at
 * all. The player tests run through one helper that writes each frame's calls as a string, so a
 * test's expected list shows both the frame an action lands on and the order within it. Time is
 * counted in steps of 1/60 second, which makes the frame counts exact.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ScriptPlayer.h"
#include "support/TempFolder.h"

using desktop::InputScript;
using desktop::ScriptCommand;
using desktop::ScriptPlayer;
using Kind = ScriptCommand::Kind;

namespace {

// One script, possibly of several lines, and the complete message it must give, line number
// included.
struct BadLine {
    const char* text;
    const char* error;
};

TEST(InputScriptTest, RejectsBadLinesWithTheirLineNumber) {
    // Comments and blank lines count towards the line number, and "\r\n" counts as one line end.
    // Command names are case-sensitive. 1e40 is refused like a word because it is beyond the range
    // of a float, about 3.4e38.
    const BadLine cases[] = {
        {"jump 1 2", "script:1: unknown command 'jump'"},
        {"# intro\n\nwait 1\nTap 1 2", "script:4: unknown command 'Tap'"},
        {"tap 1", "script:1: tap takes 2 numbers, not 1"},
        {"tap 1 2 3", "script:1: tap takes 2 numbers, not 3"},
        {"press x 2", "script:1: 'x' is not a number"},
        {"move 1,5 2", "script:1: '1,5' is not a number"},
        {"release 1 2px", "script:1: '2px' is not a number"},
        {"wait", "script:1: wait takes 1 number, not 0"},
        {"wait -1", "script:1: a time cannot be negative"},
        {"wait nan", "script:1: 'nan' is not a number"},
        {"wait inf", "script:1: 'inf' is not a number"},
        {"wait 1e40", "script:1: '1e40' is not a number"},
        {"wait 100000", "script:1: a time longer than 3600 seconds"},
        {"drag 1 2 3 4", "script:1: drag takes 5 numbers, not 4"},
        {"drag 1 2 3 4 -0.5", "script:1: a time cannot be negative"},
        {"key", "script:1: key takes one key name: back"},
        {"key home", "script:1: key takes one key name: back"},
        {"shot", "script:1: shot needs a file name"},
        {"shot picture.jpg", "script:1: shot file 'picture.jpg' must end in .png"},
        {"quit now", "script:1: quit takes 0 numbers, not 1"},
        {"wait 1\r\nwait 2\r\ntap 3", "script:3: tap takes 2 numbers, not 1"},
        // A shot stays under the shots folder.
        {"shot /tmp/a.png",
         "script:1: shot file '/tmp/a.png' must be a name under the shots folder (not absolute, "
         "no '..')"},
        {"shot ../a.png",
         "script:1: shot file '../a.png' must be a name under the shots folder (not absolute, "
         "no '..')"},
        {"shot deep/../../a.png",
         "script:1: shot file 'deep/../../a.png' must be a name under the shots folder (not "
         "absolute, no '..')"},
        // The size the script was written for is its first line or nowhere.
        {"wait 1\nsize 960x640", "script:2: size belongs on the script's first line"},
        {"size 960 640", "script:1: size takes WIDTHxHEIGHT, not '960 640'"},
        {"size 0x640", "script:1: size takes WIDTHxHEIGHT, not '0x640'"},
        {"size", "script:1: size takes WIDTHxHEIGHT, not ''"},
        // Binary and overlong words are shown cut, printable.
        {"t\x01\xffp 1 2", "script:1: unknown command 't??p'"},
    };
    for (const BadLine& bad : cases) {
        const InputScript script = InputScript::parse(bad.text);
        EXPECT_FALSE(script.isValid()) << bad.text;
        EXPECT_EQ(script.error(), bad.error) << bad.text;
        // One bad line empties the whole script, even when good lines came before it, as in the
        // case with two waits and a short tap. A player can therefore never run the first half of
        // a broken script.
        EXPECT_TRUE(script.commands().empty()) << bad.text;
    }
}

TEST(InputScriptTest, ParsesEveryCommandWithCommentsAndBlankLines) {
    // Twelve lines give ten commands, as the comment and the blank line yield none. Coordinates
    // may be negative or in exponent form, unlike times, which may not be negative. A shot's name
    // may hold spaces, and its .png ending may be in capitals.
    const InputScript script = InputScript::parse(
        "# a whole-line comment\n"
        "\n"
        "   wait 1.5   # trailing comment\r\n"
        "tap 480 320\n"
        "press -10 0.5\n"
        "move 1e2 2\n"
        "release 3 4\n"
        "drag 0 0 100 50 0.25\n"
        "key back\n"
        "shot shots/Home Screen.PNG\n"
        "log reached # the home screen\n"
        "quit\n");
    ASSERT_TRUE(script.isValid()) << script.error();
    const std::vector<ScriptCommand>& c = script.commands();
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].from, engine::Point(480.f, 320.f));
    EXPECT_EQ(c[2].from, engine::Point(-10.f, 0.5f));
    EXPECT_EQ(c[3].from, engine::Point(100.f, 2.f));
    EXPECT_EQ(c[4].kind, Kind::Release);
    EXPECT_EQ(c[5].kind, Kind::Drag);
    EXPECT_EQ(c[5].from, engine::Point(0.f, 0.f));
    EXPECT_EQ(c[5].to, engine::Point(100.f, 50.f));
    EXPECT_FLOAT_EQ(c[5].seconds, 0.25f);
    EXPECT_EQ(c[6].kind, Kind::KeyBack);
    EXPECT_EQ(c[7].text, "shots/Home Screen.PNG");
    // Marker text is taken whole, "#" included.
    EXPECT_EQ(c[8].text, "reached # the home screen");
    EXPECT_EQ(c[9].kind, Kind::Quit);
    EXPECT_EQ(c[9].line, 12);
}

TEST(InputScriptTest, AnOverlongWordIsShownAsItsFirstEightyCharacters) {
    // A word of 1,048,576 characters, so that an error message repeating its input in full would
    // be as large as the script.
    const std::string word(1 << 20, 'z');
    const InputScript script = InputScript::parse("tap 1 " + word);
    EXPECT_EQ(script.error(), "script:1: '" + std::string(80, 'z') + "...' is not a number");
}

TEST(InputScriptTest, FirstLineSaysTheSizeTheScriptWasWrittenFor) {
    const InputScript sized = InputScript::parse("  size 2340x1080  # a tall phone\nwait 1\n");
    ASSERT_TRUE(sized.isValid()) << sized.error();
    EXPECT_EQ(sized.width(), 2340);
    EXPECT_EQ(sized.height(), 1080);
    ASSERT_EQ(sized.commands().size(), 1u);
    EXPECT_EQ(sized.commands()[0].line, 2);
    const InputScript unsized = InputScript::parse("wait 1\n");
    // Without a size line both values are 0. That cannot be mistaken for a written size, since
    // "0x640" is refused.
    EXPECT_EQ(unsized.width(), 0);
    EXPECT_EQ(unsized.height(), 0);
}

// Only a regular file of a sensible size is read: nothing else may block the program or fill
// its memory.
TEST(InputScriptTest, ReadsOnlyRegularFilesOfALimitedSize) {
    TempFolder temp("input-script-test");
    const std::string fifo = temp.path() + "/fifo";
    // Nothing ever writes to this fifo, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = temp.path() + "/big.script";
    // The comma expression creates the empty file first, because truncate needs an existing path,
    // and then passes that path on. Truncate stretches the file to one byte over the limit without
    // the test having to write the data.
    ASSERT_EQ(::truncate((writeFile(big, ""), big).c_str(), InputScript::kMaxBytes + 1), 0);
    const std::string good = temp.path() + "/good.script";
    writeFile(good, "size 960x640\nwait 1\n");
    struct Case {
        std::string path;
        std::string error;
    };
    // Each path is refused for its own reason: missing, a folder, an endless device, a pipe, too
    // large. The last one loads, which shows that the checks let an ordinary file through.
    const Case cases[] = {
        {"/nonexistent/folder/run.script",
         "script: cannot read '/nonexistent/folder/run.script': No such file or directory"},
        {temp.path(), "script: '" + temp.path() + "' is not a regular file"},
        {"/dev/zero", "script: '/dev/zero' is not a regular file"},
        {fifo, "script: '" + fifo + "' is not a regular file"},
        {big, "script: '" + big + "' is larger than 8388608 bytes"},
        {good, ""},
    };
    for (const Case& c : cases) {
        const InputScript script = InputScript::load(c.path);
        EXPECT_EQ(script.error(), c.error) << c.path;
        // An empty expected error means that the script must be valid.
        EXPECT_EQ(script.isValid(), c.error.empty()) << c.path;
    }
}

// Writes what the player asks of the program, one line a frame.
class FrameLog : public desktop::ScriptTarget {
public:
    void touch(engine::TouchPhase phase, const engine::Point& p) override {
        // Indexed by the phase's numeric value, so the names must stay in the order of TouchPhase,
        // and a new phase needs a name here. Coordinates are cut to whole numbers, not rounded:
        // 9.99 would be written as 9, so the scripts use points that come out whole.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        add(std::string(names[static_cast<int>(phase)]) + " " + std::to_string(int(p.x)) + "," +
            std::to_string(int(p.y)));
    }
    void keyBack() override { add("back"); }
    void shot(const std::string& file) override { add("shot " + file); }
    void marker(const std::string& text) override { add("log " + text); }
    void quit() override { add("quit"); }

    void add(const std::string& what) {
        // Calls within one frame are joined with "; " in the order they arrive, so a swapped press
        // and release would show.
        if (!frame.empty())
            frame += "; ";
        frame += what;
    }
    // Holds the current frame only; play() clears it before each frame and copies it afterwards.
    std::string frame;
};

// Plays the script to its end: one entry a frame, "" for a frame without input.
std::vector<std::string> play(const std::string& text, int maxFrames = 100) {
    const InputScript script = InputScript::parse(text);
    EXPECT_TRUE(script.isValid()) << script.error();
    // At 1/60 second a frame, a wait of 0.05 seconds is three frames and a wait of 1 second is
    // sixty.
    ScriptPlayer player(script.commands(), 1.f / 60.f);
    FrameLog log;
    std::vector<std::string> frames;
    // Like the program: a frame is drawn, then the end of the script is checked.
    do {
        log.frame.clear();
        player.beforeFrame(log);
        // The loop runs at least once, so even an empty script gives one entry. maxFrames ends a
        // script that never finishes; a test of a longer script must raise it, or its list is cut
        // short.
        frames.push_back(log.frame);
    } while (!player.isFinished() && static_cast<int>(frames.size()) < maxFrames);
    return frames;
}

TEST(ScriptPlayerTest, CommandsLandOnTheirFrames) {
    // The wait begins in the frame of the tap's release, so its three frames are that one and two
    // empty ones. The drag then presses in a frame of its own and moves by thirds, to 10,20, then
    // 20,40, then 30,60, where it also releases. A wait of 0 takes no frame, so the press and
    // release around it share one.
    const std::vector<std::string> frames = play(
        "log start\n"
        "tap 10 20\n"
        "wait 0.05\n"  // three frames
        "drag 0 0 30 60 0.05\n"
        "shot a.png\n"
        "key back\n"
        "press 5 5\n"
        "wait 0\n"
        "release 6 6\n");
    const std::vector<std::string> expected = {
        "log start; began 10,20",
        "ended 10,20",
        "",
        "",
        "began 0,0",
        "moved 10,20",
        "moved 20,40",
        // The shot's frame has the drag's end and nothing of the lines after it.
        "moved 30,60; ended 30,60; shot a.png",
        "back; began 5,5; ended 6,6",
    };
    EXPECT_EQ(frames, expected);
}

TEST(ScriptPlayerTest, AShotPicturesItsLineBeforeLaterInput) {
    struct Case {
        const char* script;
        std::vector<std::string> frames;
    };
    // After a shot, a tap or key is held back to the next frame, while further shots, log lines
    // and quit still run in the same one. With "wait 0.05" the shot's frame is the first of three,
    // so the tap begins in the fourth.
    const Case cases[] = {
        // Input before the shot is in its picture; the next tap waits for the frame after.
        {"press 1 1\nshot a.png\ntap 2 2\n", {"began 1,1; shot a.png", "began 2,2", "ended 2,2"}},
        // Shots, log lines and the end of the script share the frame; a key waits.
        {"shot a.png\nshot b.png\nlog here\nkey back\nquit\n",
         {"shot a.png; shot b.png; log here", "back; quit"}},
        // A wait after a shot starts in the shot's frame, as it always did.
        {"shot a.png\nwait 0.05\ntap 3 3\n", {"shot a.png", "", "", "began 3,3", "ended 3,3"}},
        // The release of a tap comes first; a shot on the line after pictures that frame.
        {"tap 4 4\nshot a.png\nkey back\n", {"began 4,4", "ended 4,4; shot a.png", "back"}},
        {"shot a.png\nquit\n", {"shot a.png; quit"}},
    };
    for (const Case& c : cases) {
        // Adds the script to any failure message, including those raised inside play().
        SCOPED_TRACE(c.script);
        EXPECT_EQ(play(c.script), c.frames);
    }
}

TEST(ScriptPlayerTest, EndsAtQuitOrAfterTheLastCommand) {
    EXPECT_EQ(play("").size(), 1u);
    // The frame in which a wait starts counts as its first, so one second is exactly 60 frames and
    // not 61.
    EXPECT_EQ(play("wait 1").size(), 60u);
    // The release of a tap still needs its frame.
    EXPECT_EQ(play("tap 1 1").size(), 2u);
    // Quit drops whatever follows it: the tap and the five-second wait add no frames.
    const std::vector<std::string> quitting = play("shot a.png\nquit\ntap 1 1\nwait 5");
    ASSERT_EQ(quitting.size(), 1u);
    EXPECT_EQ(quitting[0], "shot a.png; quit");
}

TEST(ScriptPlayerTest, ShortDragStillPressesMovesAndReleases) {
    // A drag of zero seconds still takes two frames, so the press and the release never fall into
    // the same one. The second frame jumps straight to the end point and lifts there.
    const std::vector<std::string> frames = play("drag 0 0 9 9 0");
    const std::vector<std::string> expected = {"began 0,0", "moved 9,9; ended 9,9"};
    EXPECT_EQ(frames, expected);
}

}  // namespace
