/*
 * Checks how the desktop program turns its command line and surroundings into settings. Several
 * tests hand a list of arguments to parseCommandLine and look at the outcome: a run with its
 * options filled in, a request for help or the version, or an error with a message. The usage text
 * is compared with the parser's own list of options, so that the two can't drift apart. The others
 * call helpers directly for start points, the choice of the demo and the folders; environment
 * values go in as plain arguments, so nothing here changes the process's environment.
 */
#include "DesktopOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DesktopFolders.h"
#include "DesktopRunner.h"
#include "StartAt.h"

using desktop::CommandLineOutcome;
using desktop::parseCommandLine;

namespace {

// The list mixes both ways of giving a value, as the next argument (--size 1920x1080) and after an
// equals sign (--script=run.txt), so a parser that understood just one of them would fail.
TEST(DesktopOptionsTest, ReadsEveryOptionInBothForms) {
    const desktop::CommandLine line = parseCommandLine(
        {"--size", "1920x1080", "--headless", "--script=run.txt", "--shots", "out", "--content",
         "/c", "--storage=/s", "--writable", "/w", "--log", "game.log", "--verbose",
         "--full-redraw", "--show-damage", "--check-shots"});
    ASSERT_EQ(line.outcome, CommandLineOutcome::Run) << line.error;
    EXPECT_EQ(line.options.width, 1920);
    EXPECT_EQ(line.options.height, 1080);
    EXPECT_TRUE(line.options.headless);
    EXPECT_EQ(line.options.scriptPath, "run.txt");
    EXPECT_EQ(line.options.shotsDir, "out");
    EXPECT_EQ(line.options.contentDir, "/c");
    EXPECT_EQ(line.options.storageDir, "/s");
    EXPECT_EQ(line.options.writableDir, "/w");
    EXPECT_EQ(line.options.logFile, "game.log");
    EXPECT_TRUE(line.options.verbose);
    EXPECT_TRUE(line.options.fullRedraw);
    EXPECT_TRUE(line.options.showDamage);
    EXPECT_TRUE(line.options.checkShots);

    // An empty command line is a valid run, not an error: it gives a frame of 960x640 with these
    // switches off.
    const desktop::CommandLine defaults = parseCommandLine({});
    EXPECT_EQ(defaults.outcome, CommandLineOutcome::Run);
    EXPECT_EQ(defaults.options.width, 960);
    EXPECT_EQ(defaults.options.height, 640);
    EXPECT_FALSE(defaults.options.headless);
    EXPECT_FALSE(defaults.options.verbose);
    EXPECT_FALSE(defaults.options.fullRedraw);
    EXPECT_FALSE(defaults.options.checkShots);
    // Help and version win over options that would otherwise lead to a run, such as --headless
    // before --version.
    EXPECT_EQ(parseCommandLine({"--size=1024X768", "--help"}).outcome, CommandLineOutcome::Help);
    EXPECT_EQ(parseCommandLine({"--headless", "--version"}).outcome, CommandLineOutcome::Version);
    // YUMBELLE_VERSION must be a macro holding a string literal, because it is joined to its
    // neighbours at compile time.
    EXPECT_EQ(desktop::versionText("yumbelle"), "yumbelle " YUMBELLE_VERSION "\n");
    EXPECT_NE(desktop::usageText("yumbelle").find("--version"), std::string::npos);
}

// --help's text (and the manual page made from it) lists the options the parser knows, each at
// the start of a line, and no others.
TEST(DesktopOptionsTest, UsageListsEveryOptionTheParserKnows) {
    const std::string usage = desktop::usageText("yumbelle");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The program name is used as it was given, even as a path.
    EXPECT_EQ(usage.rfind("Usage: yumbelle [options]\n", 0), 0u);
    EXPECT_EQ(desktop::usageText("./play.sh").rfind("Usage: ./play.sh [options]\n", 0), 0u);
    std::vector<std::string> listed;
    size_t at = 0;
    // A listed option is a line break, two spaces and then the name. Adding 3 steps over the break
    // and the spaces, so a line "  --size ..." yields "--size", cut at the next space or line
    // break. An option mentioned in the middle of a line is not collected.
    while ((at = usage.find("\n  --", at)) != std::string::npos) {
        at += 3;
        listed.push_back(usage.substr(at, usage.find_first_of(" \n", at) - at));
    }
    std::vector<std::string> known;
    for (const desktop::OptionName& option : desktop::optionNames()) {
        // An option marked as not listed must not occur anywhere in the text, not just be absent
        // from the line starts.
        if (option.listed)
            known.push_back(option.name);
        else
            EXPECT_EQ(usage.find(option.name), std::string::npos) << option.name;
    }
    // The parser and the text may each have their own order, so both lists are sorted first.
    // Duplicates stay in, so an option listed twice in the text still fails the comparison.
    std::sort(listed.begin(), listed.end());
    std::sort(known.begin(), known.end());
    EXPECT_EQ(listed, known);
    EXPECT_NE(usage.find("coordinates depend on the size"), std::string::npos);
}

TEST(DesktopOptionsTest, BadOptionsAreErrors) {
    // The sizes cover a missing value, a zero, a missing side, a negative number, a side that is
    // too large and a fraction. Switches such as --headless refuse a value, --content= refuses an
    // empty one, and a stray word is an error rather than being ignored.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},         {"extra"},
        {"--size"},          {"--size", "0x640"},
        {"--size", "960"},   {"--size", "x640"},
        {"--size", "960x"},  {"--size", "-5x5"},
        {"--size=99999x10"}, {"--size", "9.5x3"},
        {"--script"},        {"--content="},
        {"--headless=yes"},  {"-x"},
        {"--version=2"},     {"--verbose=1"},
        {"--full-redraw=1"},
    };
    for (const auto& arguments : cases) {
        const desktop::CommandLine line = parseCommandLine(arguments);
        EXPECT_EQ(line.outcome, CommandLineOutcome::Error) << arguments[0];
        EXPECT_FALSE(line.error.empty()) << arguments[0];
    }
}

// A bad value is shown as at most 80 printable characters, whatever was typed or pasted.
TEST(DesktopOptionsTest, ErrorsShowABadValueShortAndPrintable) {
    const std::string binary = std::string("9\x01\xff\x1b[2J") + std::string(1 << 20, 'x');
    // The same text is tried as the value of three options and as the name of an unknown one,
    // since each of these can end up in an error message.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--size", binary}, {"--monkey", binary}, {"--start-at", binary}, {"--" + binary}}) {
        const desktop::CommandLine line = parseCommandLine(arguments);
        ASSERT_EQ(line.outcome, CommandLineOutcome::Error);
        // Cut short so that a failure doesn't print the whole megabyte.
        const std::string shown = line.error.substr(0, 300);
        EXPECT_NE(line.error.find("9???[2Jxxx"), std::string::npos) << shown;
        EXPECT_NE(line.error.find("xxx...'"), std::string::npos) << shown;
        EXPECT_LT(line.error.size(), 200u) << shown;
        // This holds whether char is signed or not: a byte such as 0xff is either negative, and
        // fails the lower bound, or 255, and fails the upper one.
        EXPECT_TRUE(std::all_of(line.error.begin(), line.error.end(), [](char c) {
            return c >= 0x20 && c < 0x7f;
        })) << shown;
    }
}

TEST(DesktopOptionsTest, StartAtTakesADecorationOfARecipeAndFlavour) {
    const desktop::CommandLine line =
        parseCommandLine({"--start-at", "decoration:icecream:8", "--headless"});
    ASSERT_EQ(line.outcome, CommandLineOutcome::Run) << line.error;
    // The options keep the text as typed; parseStartPoint turns it into numbers, which the lines
    // below test directly.
    EXPECT_EQ(line.options.startAt, "decoration:icecream:8");
    desktop::StartPoint point;
    ASSERT_TRUE(desktop::parseStartPoint("decoration:cakepop:5", point));
    EXPECT_EQ(point.projectType, 1);
    EXPECT_EQ(point.flavour, 5);
    ASSERT_TRUE(desktop::parseStartPoint("decoration:icecream:0", point));
    EXPECT_EQ(point.projectType, 2);
    EXPECT_EQ(point.flavour, 0);
    // A step of 0 marks the decoration, as the cooking steps count from 1.
    EXPECT_EQ(point.step, 0);
    // Every cooking step: the first without a flavour (its player picks one), the later ones
    // with the flavour picked.
    struct Step {
        const char* text;
        int projectType, step, flavour;
    };
    // Without a flavour in the text, step 1 reports flavour 0. The highest flavours are 5 for cake
    // pops and 8 for ice cream, and the last cooking steps are 4 and 2.
    for (const Step& step : {Step{"step1:cakepop", 1, 1, 0}, Step{"step2:cakepop:5", 1, 2, 5},
                             Step{"step3:cakepop:0", 1, 3, 0}, Step{"step4:cakepop:3", 1, 4, 3},
                             Step{"step1:icecream", 2, 1, 0}, Step{"step2:icecream:8", 2, 2, 8}}) {
        desktop::StartPoint parsed;
        ASSERT_TRUE(desktop::parseStartPoint(step.text, parsed)) << step.text;
        EXPECT_EQ(parsed.projectType, step.projectType) << step.text;
        EXPECT_EQ(parsed.step, step.step) << step.text;
        EXPECT_EQ(parsed.flavour, step.flavour) << step.text;
    }
    // Not in the usage text: a developer's option.
    EXPECT_EQ(desktop::usageText("yumbelle").find("--start-at"), std::string::npos);
    // Each entry breaks one rule: a flavour or step just past its range, a missing or malformed
    // number, leading zeros, an unknown recipe or stage, a flavour given to step 1 or left out of
    // step 2.
    for (const char* bad :
         {"decoration:cakepop:6", "decoration:icecream:9",
          "decoration:cakepop:", "decoration:cakepop:-1", "decoration:cakepop:1x",
          "decoration:pie:1", "decoration:icecream:007", "eating:cakepop:1", "step1:cakepop:2",
          "step2:cakepop", "step5:cakepop:1", "step3:icecream:1", "step2:icecream:9",
          "step0:cakepop", "step:cakepop:1", "step02:cakepop:1"}) {
        const desktop::CommandLine refused = parseCommandLine({"--start-at", bad});
        EXPECT_EQ(refused.outcome, CommandLineOutcome::Error) << bad;
        EXPECT_NE(refused.error.find(bad), std::string::npos) << refused.error;
    }
}

TEST(DesktopOptionsTest, MonkeyTakesASeedAndAnEventCountAndRunsHeadless) {
    const desktop::CommandLine seedOnly = parseCommandLine({"--monkey", "42"});
    ASSERT_EQ(seedOnly.outcome, CommandLineOutcome::Run) << seedOnly.error;
    EXPECT_EQ(seedOnly.options.monkeySeed, 42u);
    // A seed alone gets 10000 events, and the run becomes headless without --headless being given.
    EXPECT_EQ(seedOnly.options.monkeyEvents, 10000);
    EXPECT_TRUE(seedOnly.options.headless);
    const desktop::CommandLine both = parseCommandLine({"--monkey=4294967295:100000"});
    ASSERT_EQ(both.outcome, CommandLineOutcome::Run) << both.error;
    // The seed fills 32 bits: 4294967295 is the largest accepted, and 4294967296 is among the
    // refused values below instead of wrapping round to 0.
    EXPECT_EQ(both.options.monkeySeed, 4294967295u);
    EXPECT_EQ(both.options.monkeyEvents, 100000);
    // Without the option the count is 0. As "7:0" is refused, a count of 0 can't be asked for by
    // hand.
    EXPECT_EQ(parseCommandLine({}).options.monkeyEvents, 0);
    for (const char* bad :
         {"x", "7:", "7:0", "-1", "+3", "7:-5", "4294967296", "7:1x", ":5", "7:200000000", " 7"}) {
        const desktop::CommandLine refused = parseCommandLine({"--monkey", bad});
        EXPECT_EQ(refused.outcome, CommandLineOutcome::Error) << bad;
    }
}

TEST(DesktopOptionsTest, DemoPlaysWithoutScriptWhenHeadlessOrWithoutDisplay) {
    // The two further arguments are the names of an X and a Wayland display. Null and empty both
    // mean there is none, and either one alone is enough to keep the demo from starting.
    desktop::DesktopOptions options;
    EXPECT_TRUE(desktop::shouldPlayDemo(options, nullptr, nullptr));
    EXPECT_TRUE(desktop::shouldPlayDemo(options, "", ""));
    EXPECT_FALSE(desktop::shouldPlayDemo(options, ":0", nullptr));
    EXPECT_FALSE(desktop::shouldPlayDemo(options, nullptr, "wayland-0"));
    // Headless outweighs a display that is there, and a script outweighs both reasons for the
    // demo.
    options.headless = true;
    EXPECT_TRUE(desktop::shouldPlayDemo(options, ":0", nullptr));
    options.scriptPath = "run.txt";
    EXPECT_FALSE(desktop::shouldPlayDemo(options, nullptr, nullptr));
}

TEST(DesktopFoldersTest, WritableFolderFallsBackToTheHomeDataFolder) {
    struct Case {
        const char* xdgDataHome;
        const char* expected;
    };
    // Only an absolute data folder counts; an unset, empty or relative one falls back to the home
    // folder. Trailing slashes are folded, so "/" gives "/yumbelle/" and not "//yumbelle/".
    const Case cases[] = {
        {nullptr, "/home/kid/.local/share/yumbelle/"},
        {"", "/home/kid/.local/share/yumbelle/"},
        {"relative/data", "/home/kid/.local/share/yumbelle/"},
        {"./data", "/home/kid/.local/share/yumbelle/"},
        {"/xdg/data", "/xdg/data/yumbelle/"},
        {"/xdg/data//", "/xdg/data/yumbelle/"},
        {"/", "/yumbelle/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::writableFolderFor(c.xdgDataHome, "/home/kid"), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
    EXPECT_EQ(desktop::writableFolderFor(nullptr, "/home/kid/"),
              "/home/kid/.local/share/yumbelle/");
}

TEST(DesktopFoldersTest, ContentFolderIsTheFirstThatExists) {
    // "/tmp" may exist as well, but the earlier entry wins.
    EXPECT_EQ(desktop::firstExistingFolder({"/nonexistent/a", "/", "/tmp"}, "./content"), "/");
    // A plain file at the path doesn't count as a folder. The fallback is returned when no
    // candidate fits.
    EXPECT_EQ(desktop::firstExistingFolder({"/nonexistent/a", "/etc/passwd"}, "./content"),
              "./content");
}

TEST(DesktopFoldersTest, RelativeFoldersAreTakenFromTheWorkingFolder) {
    struct Case {
        const char* path;
        const char* working;
        const char* expected;
    };
    // Leading "./" pieces are dropped, even repeated or with doubled slashes, while ".." is kept
    // as written, since resolving it by text alone could go wrong across symbolic links. A
    // trailing slash survives after a name, an absolute path is left alone, and an empty one stays
    // empty instead of becoming the working folder.
    const Case cases[] = {
        {"content", "/home/kid/game", "/home/kid/game/content"},
        {"./content/", "/home/kid/game/", "/home/kid/game/content/"},
        {"././w", "/home/kid", "/home/kid/w"},
        {".//w", "/home/kid", "/home/kid/w"},
        {"../share/content", "/opt/bin", "/opt/bin/../share/content"},
        {".", "/home/kid", "/home/kid"},
        {"./", "/", "/"},
        {"w", "/", "/w"},
        {"/abs/content", "/home/kid", "/abs/content"},
        {"", "/home/kid", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::absoluteFolder(c.path, c.working), c.expected) << c.path;
}

}  // namespace
