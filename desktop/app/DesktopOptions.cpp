/*
 * Turns the argument list into a CommandLine: an outcome, the options read so far and an error
 * text. Arguments are taken in order, and the first mistake, --help or --version ends the reading,
 * so nothing after it is checked. Values with a form of their own (size, start point, random play)
 * are checked here, while paths are stored as given. A repeated option overwrites the earlier
 * value.
 */
#include "DesktopOptions.h"

#include <cctype>
#include <cstdlib>

#include "StartAt.h"

#include <charconv>

namespace desktop {

namespace {

constexpr int kMaxSide = 16384;

// from_chars skips no spaces and takes no plus sign, and stopping short of `end` counts as
// failure, so " 960", "+960" and "960px" are all refused. A number too large for int is refused
// through the error code.
bool parseSide(const char* begin, const char* end, int& out) {
    int value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || value < 1 || value > kMaxSide)
        return false;
    out = value;
    return true;
}

}  // namespace

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "960x640x2" leaves "640x2" for the height, which parseSide refuses
    // because it stops at the second x.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    int w = 0;
    int h = 0;
    const char* data = text.data();
    if (!parseSide(data, data + x, w) || !parseSide(data + x + 1, data + text.size(), h))
        return false;
    width = w;
    height = h;
    return true;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    DesktopOptions& options = result.options;
    // Returns a copy of the result, so a branch can set the outcome and message and leave
    // parseCommandLine in one statement.
    auto fail = [&result](const std::string& message) {
        result.outcome = CommandLineOutcome::Error;
        result.error = message;
        return result;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool hasInlineValue = false;
        const size_t equals = name.find('=');
        // Only names with two dashes are split, at the first "=": "--log=a=b" gives the name
        // "--log" and the value "a=b", while "-h=1" stays whole and is reported as unknown.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            if (hasInlineValue)
                return fail("--help takes no value");
            result.outcome = CommandLineOutcome::Help;
            return result;
        }
        if (name == "--version") {
            if (hasInlineValue)
                return fail("--version takes no value");
            result.outcome = CommandLineOutcome::Version;
            return result;
        }
        if (name == "--headless") {
            if (hasInlineValue)
                return fail("--headless takes no value");
            options.headless = true;
            continue;
        }
        // Points to the string the value goes into. It stays null for --size alone, and for
        // --monkey it points to a local that serves just as a marker for the branch below.
        std::string* folder = nullptr;
        std::string monkey;
        if (name == "--script")
            folder = &options.scriptPath;
        else if (name == "--shots")
            folder = &options.shotsDir;
        else if (name == "--content")
            folder = &options.contentDir;
        else if (name == "--storage")
            folder = &options.storageDir;
        else if (name == "--writable")
            folder = &options.writableDir;
        else if (name == "--log")
            folder = &options.logFile;
        else if (name == "--start-at")
            folder = &options.startAt;
        else if (name == "--frame-stats")
            folder = &options.frameStatsFile;
        else if (name == "--monkey")
            folder = &monkey;
        else if (name != "--size")
            return fail("unknown option '" + name + "'");
        if (!hasInlineValue) {
            if (i + 1 >= arguments.size())
                return fail(name + " needs a value");
            // The next argument is taken whatever it looks like, and the increment keeps the loop
            // from reading it again as an option.
            value = arguments[++i];
        }
        if (value.empty())
            return fail(name + " needs a non-empty value");
        // Checked here so that a bad start point fails before anything opens; the option keeps the
        // text, which the runner parses again.
        StartPoint point;
        if (folder == &options.startAt && !parseStartPoint(value, point)) {
            return fail(std::string("--start-at takes ") + startPointForms() + ", not '" + value +
                        "'");
        }
        if (folder == &monkey) {
            // SEED[:EVENTS], the events 1 to 100 million (default 10,000).
            char* end = nullptr;
            // strtoul and strtol skip spaces and accept a sign, so the isdigit tests make sure
            // that the seed and the count each begin with a digit. "42:500" gives seed 42 and 500
            // events, and "42" keeps the 10000 events.
            const unsigned long seed = std::strtoul(value.c_str(), &end, 10);
            long events = 10000;
            bool ok = std::isdigit(static_cast<unsigned char>(value[0])) && end != value.c_str() &&
                      seed <= 0xFFFFFFFFul;
            if (ok && *end == ':') {
                const char* count = end + 1;
                events = std::strtol(count, &end, 10);
                ok = std::isdigit(static_cast<unsigned char>(*count)) && end != count &&
                     events >= 1 && events <= 100000000;
            }
            // Refuses anything left after the last number, such as the "x" in "42:500x".
            if (!ok || *end != '\0')
                return fail("--monkey takes SEED[:EVENTS], not '" + value + "'");
            options.monkeySeed = static_cast<unsigned>(seed);
            options.monkeyEvents = events;
            options.headless = true;
        } else if (folder) {
            *folder = value;
        } else if (!parseSize(value, options.width, options.height)) {
            return fail("--size takes WIDTHxHEIGHT (1.." + std::to_string(kMaxSide) +
                        " pixels a side), not '" + value + "'");
        }
    }
    return result;
}

// The defaults in this text are written out by hand: a change to those in DesktopOptions, or to
// the default number of events above, has to be made here too.
std::string usageText(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "\n"
           "  --size WxH        window or frame size in pixels (default 960x640)\n"
           "  --headless        draw offscreen, with no window\n"
           "  --script FILE     play input from FILE with fixed 1/60 s frames\n"
           "  --shots DIR       folder for relative screenshot names (default: here)\n"
           "  --content DIR     the content pack (pictures, sounds, font)\n"
           "  --storage DIR     where album pictures and favourites are kept\n"
           "                    (default: your pictures folder)\n"
           "  --writable DIR    the game's own files (default: $XDG_DATA_HOME/yumbelle)\n"
           "  --log FILE        write the log to FILE instead of stderr\n"
           "  --frame-stats FILE  write each frame's times, draw calls and pixels to FILE,\n"
           "                    and their percentiles at exit\n"
           "  --monkey SEED[:EVENTS]  random play, headless (default 10000 events)\n"
           "  --version         show the version\n"
           "  --help            show this text\n"
           "\n"
           "Without a display and without a script the built-in demo runs headless.\n"
           "Script lines: wait S | tap X Y | press X Y | move X Y | release X Y |\n"
           "  drag X1 Y1 X2 Y2 S | key back | shot FILE.png | log TEXT | quit\n"
           "  (design points, origin bottom-left; # starts a comment)\n";
}

// YUMBELLE_VERSION has to be a string literal, because it is joined to its neighbours at compile
// time.
std::string versionText(const std::string& programName) {
    return programName + " " YUMBELLE_VERSION "\n";
}

}  // namespace desktop
