/*
 * Turns the argument list into a DesktopOptions and supplies the help and version texts.
 * parseCommandLine splits each argument into name and value, looks the name up in the kOptions
 * table and calls that row's apply function, which stores the value or reports trouble as a
 * message. An empty message means success, and the first non-empty one ends parsing. Help and
 * version are handled outside the table because they end parsing at once, so optionNames adds them
 * by hand.
 */
#include "DesktopOptions.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "ShownText.h"
#include "StartAt.h"
#include "UsageText.h"

namespace desktop {

namespace {

constexpr int kMaxSide = 16384;

// from_chars skips no blanks and takes no plus sign, and the end test refuses trailing text, so
// "640px" fails. A number too big for int is caught by the error code, one above kMaxSide by the
// range test. `out` is written only on success.
bool parseSide(const char* begin, const char* end, int& out) {
    int value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || value < 1 || value > kMaxSide)
        return false;
    out = value;
    return true;
}

// Stores an option's value; returns an error message or "".
using Apply = std::string (*)(DesktopOptions& options, const std::string& value);

struct Option {
    const char* name;
    // The value's name; nullptr for a flag, which takes none.
    const char* value;
    Apply apply;
    // Shown by --help (and so in the manual page); developer options are not.
    bool listed = true;
};

// The field is a template argument, so each instance is a plain function that fits the Apply
// pointer in the table.
template <std::string DesktopOptions::*Field>
std::string setText(DesktopOptions& options, const std::string& value) {
    options.*Field = value;
    return "";
}

template <bool DesktopOptions::*Field>
std::string setFlag(DesktopOptions& options, const std::string&) {
    options.*Field = true;
    return "";
}

std::string applySize(DesktopOptions& options, const std::string& value) {
    if (parseSize(value, options.width, options.height))
        return "";
    return "--size takes WIDTHxHEIGHT (1.." + std::to_string(kMaxSide) + " pixels a side), not '" +
           shownToken(value) + "'";
}

std::string applyStartAt(DesktopOptions& options, const std::string& value) {
    // Parsed only to check the value: startAt keeps the text itself and the parsed point is
    // dropped.
    StartPoint point;
    if (!parseStartPoint(value, point))
        return std::string("--start-at takes ") + startPointForms() + ", not '" +
               shownToken(value) + "'";
    options.startAt = value;
    return "";
}

// SEED[:EVENTS], the events 1 to 100 million (default 10,000); random play is headless.
std::string applyMonkey(DesktopOptions& options, const std::string& value) {
    char* end = nullptr;
    const unsigned long seed = std::strtoul(value.c_str(), &end, 10);
    long events = 10000;
    // strtoul would skip blanks and accept a sign, so the first character must be a digit.
    bool ok = std::isdigit(static_cast<unsigned char>(value[0])) && end != value.c_str() &&
              seed <= 0xFFFFFFFFul;
    // For "7:500" end stops at the colon, then strtol moves it past the count, so the last test
    // sees the end of the text. "7:" fails because no digit follows the colon, and a plain "7"
    // keeps the 10000 events.
    if (ok && *end == ':') {
        const char* count = end + 1;
        events = std::strtol(count, &end, 10);
        ok = std::isdigit(static_cast<unsigned char>(*count)) && end != count && events >= 1 &&
             events <= 100000000;
    }
    if (!ok || *end != '\0')
        return "--monkey takes SEED[:EVENTS], not '" + shownToken(value) + "'";
    options.monkeySeed = static_cast<unsigned>(seed);
    options.monkeyEvents = events;
    options.headless = true;
    return "";
}

// Every option but --help and --version; a new option is one line here and one in usage.txt.
const Option kOptions[] = {
    {"--size", "WxH", applySize},
    {"--headless", nullptr, setFlag<&DesktopOptions::headless>},
    {"--script", "FILE", setText<&DesktopOptions::scriptPath>},
    {"--shots", "DIR", setText<&DesktopOptions::shotsDir>},
    {"--content", "DIR", setText<&DesktopOptions::contentDir>},
    {"--storage", "DIR", setText<&DesktopOptions::storageDir>},
    {"--writable", "DIR", setText<&DesktopOptions::writableDir>},
    {"--log", "FILE", setText<&DesktopOptions::logFile>},
    {"--verbose", nullptr, setFlag<&DesktopOptions::verbose>},
    {"--frame-stats", "FILE", setText<&DesktopOptions::frameStatsFile>},
    {"--full-redraw", nullptr, setFlag<&DesktopOptions::fullRedraw>},
    {"--show-damage", nullptr, setFlag<&DesktopOptions::showDamage>},
    {"--check-shots", nullptr, setFlag<&DesktopOptions::checkShots>},
    {"--monkey", "SEED[:EVENTS]", applyMonkey},
    {"--start-at", "STAGE", applyStartAt, false},
};

const Option* findOption(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

}  // namespace

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "960x640" gives 960 and 640, while "960x640x2" fails because the
    // second side still holds an x.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    int w = 0;
    int h = 0;
    const char* data = text.data();
    if (!parseSide(data, data + x, w) || !parseSide(data + x + 1, data + text.size(), h))
        return false;
    // Written only once both sides are valid, so a failure leaves the caller's numbers alone.
    width = w;
    height = h;
    return true;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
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
        // Splits at the first equals sign only, so "--log=a=b" has the value "a=b".
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasInlineValue = true;
        }
        const bool help = name == "--help" || name == "-h";
        if (help || name == "--version") {
            if (hasInlineValue)
                return fail(name + " takes no value");
            result.outcome = help ? CommandLineOutcome::Help : CommandLineOutcome::Version;
            return result;
        }
        const Option* option = findOption(name);
        if (!option)
            return fail("unknown option '" + shownToken(name) + "'");
        if (!option->value) {
            if (hasInlineValue)
                return fail(shownToken(name) + " takes no value");
        } else {
            if (!hasInlineValue) {
                if (i + 1 >= arguments.size())
                    return fail(name + " needs a value");
                // Steps past the value so that the loop does not read it as an option.
                value = arguments[++i];
            }
            // Catches both "--log=" and an empty separate argument, so the apply functions of
            // options with a value get at least one character.
            if (value.empty())
                return fail(name + " needs a non-empty value");
        }
        // Options apply in order, so a repeated --size keeps the last value. Flags pass an empty
        // value, which setFlag ignores.
        const std::string error = option->apply(result.options, value);
        if (!error.empty())
            return fail(error);
    }
    return result;
}

std::vector<OptionName> optionNames() {
    std::vector<OptionName> names = {{"--help", true}, {"--version", true}};
    for (const Option& option : kOptions)
        names.push_back({option.name, option.listed});
    return names;
}

std::string usageText(const std::string& programName) {
    std::string text = kUsageText;
    const std::string placeholder = "Usage: yumbelle";
    // Replaced only at the very start; a text that begins otherwise is returned unchanged.
    if (text.rfind(placeholder, 0) == 0)
        text.replace(0, placeholder.size(), "Usage: " + programName);
    return text;
}

std::string versionText(const std::string& programName) {
    return programName + " " YUMBELLE_VERSION "\n";
}

}  // namespace desktop
