/*
 * Turns a text script, one command to a line, into a list of typed commands, or into an error
 * message and no commands at all. Loading reads a regular file of limited size into memory and
 * hands the text to the parser. For each line the parser splits off the command name, looks it up
 * in a table and has the rest checked against the kind of arguments the table gives; the script's
 * size is handled apart from the table. Failures are reported through the script's error text, so
 * a caller must look at that before using the commands.
 */
#include "InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "DesktopOptions.h"
#include "ShownText.h"

namespace desktop {

namespace {

using Kind = ScriptCommand::Kind;

struct Syntax {
    const char* name;
    Kind kind;
    // Numbers after the name: 2 a point, 5 a drag, 1 seconds, 0 none, -1 free text.
    int numbers;
};

// parse looks names up here and parseArguments goes by the number. A new command that takes
// numbers also needs a look at the switch there, whose default case reads a point.
constexpr Syntax kSyntax[] = {
    {"wait", Kind::Wait, 1},   {"tap", Kind::Tap, 2},         {"press", Kind::Press, 2},
    {"move", Kind::Move, 2},   {"release", Kind::Release, 2}, {"drag", Kind::Drag, 5},
    {"key", Kind::KeyBack, 0}, {"shot", Kind::Shot, -1},      {"log", Kind::Log, -1},
    {"pause", Kind::Pause, 0}, {"quit", Kind::Quit, 0},
};

// Counting '\r' as blank lets files with CRLF line ends read the same as others. '\n' is not
// needed, as the text is already split into lines.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Words up to the end of the line or a word that starts a comment.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        // A '#' counts only at the start of a word: "10 20 # here" gives two words, while "20#"
        // stays one word and then fails as a number.
        if (i >= text.size() || text[i] == '#')
            break;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        result.push_back(text.substr(start, i - start));
    }
    return result;
}

bool parseNumber(const std::string& word, float& out) {
    float value = 0.f;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so "12px" is refused. from_chars also accepts "inf" and
    // "nan", hence the test for a finite value; `out` is left alone on failure.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool endsWithPng(const std::string& name) {
    // At least one character must come before the suffix, so a bare ".png" is refused.
    if (name.size() < 5)
        return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".png";
}

// A shot's file is a name under the shots folder: never absolute, never a way out with "..".
bool staysUnderShotsFolder(const std::string& name) {
    // Reading the first character relies on the caller having refused an empty name.
    if (name[0] == '/')
        return false;
    size_t start = 0;
    // Compares whole path components, so "a/../b.png" is refused but "a..b.png" is allowed. After
    // the last component `start` becomes size + 1, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// Fills the command from the rest of the line; returns an error message or "".
std::string parseArguments(const Syntax& syntax, const std::string& rest, ScriptCommand& command) {
    // Free text is not split into words, so it keeps its inner blanks and any '#'; a comment
    // cannot follow it on the line.
    if (syntax.numbers == -1) {
        command.text = trim(rest);
        if (command.kind == Kind::Shot) {
            if (command.text.empty())
                return "shot needs a file name";
            if (!endsWithPng(command.text))
                return "shot file '" + shownToken(command.text) + "' must end in .png";
            if (!staysUnderShotsFolder(command.text))
                return "shot file '" + shownToken(command.text) +
                       "' must be a name under the shots folder (not absolute, no '..')";
        }
        return "";
    }
    const std::vector<std::string> args = words(rest);
    // This key takes a word rather than numbers, so it must be dealt with before the count check,
    // where its 0 in the table would refuse "back".
    if (command.kind == Kind::KeyBack) {
        if (args.size() != 1 || args[0] != "back")
            return "key takes one key name: back";
        return "";
    }
    const size_t expected = static_cast<size_t>(syntax.numbers);
    if (args.size() != expected) {
        return std::string(syntax.name) + " takes " + std::to_string(expected) +
               (expected == 1 ? " number" : " numbers") + ", not " + std::to_string(args.size());
    }
    // Five slots match the largest count in kSyntax, that of drag; a command with more numbers
    // needs a larger array.
    float values[5] = {};
    for (size_t i = 0; i < expected; ++i) {
        if (!parseNumber(args[i], values[i]))
            return "'" + shownToken(args[i]) + "' is not a number";
    }
    switch (command.kind) {
        case Kind::Wait:
            command.seconds = values[0];
            break;
        case Kind::Drag:
            command.from = {values[0], values[1]};
            command.to = {values[2], values[3]};
            command.seconds = values[4];
            break;
        default:
            // A point command gets the same place in both fields. Pause and quit come through here
            // too and get the zeros the array starts with.
            command.from = command.to = {values[0], values[1]};
            break;
    }
    // Only these two kinds carry a time. NaN was already refused by parseNumber, so the two
    // comparisons catch every value out of range; exactly kMaxSeconds is allowed.
    if (command.kind == Kind::Wait || command.kind == Kind::Drag) {
        if (command.seconds < 0.f)
            return "a time cannot be negative";
        if (command.seconds > InputScript::kMaxSeconds)
            return "a time longer than " +
                   std::to_string(static_cast<int>(InputScript::kMaxSeconds)) + " seconds";
    }
    return "";
}

}  // namespace

InputScript InputScript::parse(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted as well, so the number in an error matches the line
        // in the file. It also means that a size after a leading comment is refused.
        ++number;
        const std::string body = trim(line);
        if (body.empty() || body[0] == '#')
            continue;
        size_t nameEnd = 0;
        while (nameEnd < body.size() && !isBlank(body[nameEnd]))
            ++nameEnd;
        const std::string name = body.substr(0, nameEnd);
        const Syntax* syntax = nullptr;
        for (const Syntax& candidate : kSyntax) {
            if (name == candidate.name)
                syntax = &candidate;
        }
        std::string message;
        ScriptCommand command;
        if (name == "size") {
            // The size the script was written for: its first line, or nowhere.
            const std::vector<std::string> args = words(body.substr(nameEnd));
            // A valid size goes on to the next line with `continue`, since it is no command to
            // store. In the message, the added 0 or 1 steps over the blank after the name when
            // there is one.
            if (number != 1)
                message = "size belongs on the script's first line";
            else if (args.size() != 1 || !parseSize(args[0], script.m_width, script.m_height))
                message = "size takes WIDTHxHEIGHT, not '" +
                          shownToken(body.substr(nameEnd + (nameEnd < body.size()))) + "'";
            else
                continue;
        } else if (!syntax) {
            message = "unknown command '" + shownToken(name) + "'";
        } else {
            // The kind must be set before the call, as parseArguments chooses its checks by it.
            command.kind = syntax->kind;
            command.line = number;
            message = parseArguments(*syntax, body.substr(nameEnd), command);
        }
        if (!message.empty()) {
            // The first error ends parsing and drops what was read so far, the size included, so a
            // script is never left half filled.
            script.m_commands.clear();
            script.m_width = script.m_height = 0;
            script.m_error = "script:" + std::to_string(number) + ": " + message;
            return script;
        }
        script.m_commands.push_back(std::move(command));
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    InputScript script;
    const std::string shown = "'" + shownToken(path) + "'";
    // Without blocking: a FIFO with no writer is refused below rather than waited on for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        script.m_error = "script: cannot read " + shown + ": " + std::strerror(errno);
        return script;
    }
    struct stat info {};
    std::string text;
    // The status is read from the open descriptor rather than the path, so it describes the same
    // file that is read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        script.m_error = "script: " + shown + " is not a regular file";
    } else if (info.st_size > kMaxBytes) {
        script.m_error =
            "script: " + shown + " is larger than " + std::to_string(kMaxBytes) + " bytes";
    } else {
        // One byte more than the limit tells a file that grew since its status was read.
        text.resize(static_cast<size_t>(info.st_size) + 1);
        size_t got = 0;
        // For a steady file of 100 bytes the buffer has 101: the first read may bring all 100, and
        // the next returns 0 and ends the loop. Short reads simply go round again.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            // A signal cut the read short before it brought any data; it is tried again and is not
            // an error.
            if (n < 0 && errno == EINTR)
                continue;
            // Zero is the end of the file and leaves the error empty; only a negative result sets
            // it.
            if (n <= 0) {
                if (n < 0)
                    script.m_error = "script: cannot read " + shown + ": " + std::strerror(errno);
                break;
            }
            got += static_cast<size_t>(n);
            if (got > static_cast<size_t>(kMaxBytes)) {
                script.m_error =
                    "script: " + shown + " is larger than " + std::to_string(kMaxBytes) + " bytes";
                break;
            }
            // A full buffer means the file has grown, so room is added to go on reading until its
            // end or the limit.
            if (got == text.size())
                text.resize(text.size() + 4096);
        }
        // Cuts off the unused tail, whose zero bytes would otherwise reach the parser as text.
        text.resize(got);
    }
    ::close(fd);
    // Errors met after opening arrive here, past the close, so the descriptor is released on those
    // paths too. An empty file is no error: it parses to a script with no commands.
    if (!script.m_error.empty())
        return script;
    return parse(text);
}

}  // namespace desktop
