/*
 * Picks the string literals out of C++ source in a single left-to-right scan, then decides which
 * of them name a pack file. The scan moves its position and its line count together, so each
 * literal carries the line it starts on. Comments are tested first, so a quote inside one opens
 * nothing, and raw strings come before ordinary ones, which end at a different mark. The path
 * check works on one literal's text at a time and keeps no state.
 */
#include "SourcePathScan.h"

#include <cctype>

namespace content_test {

namespace {

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The identifier that ends just before position i.
std::string identifierBefore(const std::string& s, size_t i) {
    // Callers compare the whole identifier, so LR before a quote marks a raw string while a longer
    // name that merely ends in R does not. The result is empty when no identifier touches the
    // position.
    size_t start = i;
    while (start > 0 && isIdentifierChar(s[start - 1])) {
        --start;
    }
    return s.substr(start, i - start);
}

}  // namespace

std::vector<Literal> findStringLiterals(const std::string& s) {
    std::vector<Literal> out;
    int line = 1;
    size_t i = 0;
    // Stops at the end of the text, so callers may pass a position beyond it. Every move of i goes
    // through here, which is what counts each newline exactly once.
    const auto advance = [&](size_t to) {
        for (; i < to && i < s.size(); ++i) {
            line += s[i] == '\n';
        }
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            const size_t end = s.find('\n', i);
            advance(end == std::string::npos ? s.size() : end);
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            advance(end == std::string::npos ? s.size() : end + 2);
        } else if (c == '"' && i > 0 && s[i - 1] == 'R' &&
                   (identifierBefore(s, i) == "R" || identifierBefore(s, i) == "u8R" ||
                    identifierBefore(s, i) == "uR" || identifierBefore(s, i) == "UR" ||
                    identifierBefore(s, i) == "LR")) {
            const size_t open = s.find('(', i);
            if (open == std::string::npos) {
                advance(s.size());
                break;
            }
            // The delimiter between the quote and the parenthesis is part of the closing mark:
            // R"x( ends only at )x", so plain quotes inside stay in the text. Without a closing
            // mark the literal runs to the end of the source.
            const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
            const size_t end = s.find(close, open);
            const size_t stop = end == std::string::npos ? s.size() : end;
            out.push_back({s.substr(open + 1, stop - open - 1), line});
            advance(end == std::string::npos ? s.size() : end + close.size());
        } else if (c == '"') {
            Literal literal{std::string(), line};
            advance(i + 1);
            // An unclosed quote ends at the newline, so it cannot swallow the lines after it.
            while (i < s.size() && s[i] != '"' && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    const char e = s[i + 1];
                    // Apart from n and t, the character after the backslash is kept as it is,
                    // which covers quotes and backslashes.
                    literal.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    advance(i + 2);
                } else {
                    literal.text += s[i];
                    advance(i + 1);
                }
            }
            advance(i + 1);
            out.push_back(std::move(literal));
        } else if (c == '\'') {
            const std::string before = identifierBefore(s, i);
            // In 1'000 the quote follows the identifier characters "1", so only the quote is
            // stepped over. The encoding prefixes are excepted, because u8'x' is a character
            // literal.
            const bool digitSeparator = !before.empty() && before != "u8" && before != "u" &&
                                        before != "U" && before != "L";
            if (digitSeparator) {
                advance(i + 1);
                continue;
            }
            advance(i + 1);
            while (i < s.size() && s[i] != '\'' && s[i] != '\n') {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal early.
                advance(i + (s[i] == '\\' ? 2 : 1));
            }
            advance(i + 1);
        } else {
            advance(i + 1);
        }
    }
    return out;
}

std::string contentPathOf(const std::string& literal) {
    if (literal.find('%') != std::string::npos) {
        return "";
    }
    if (startsWith(literal, "images/") || startsWith(literal, "loading/") ||
        startsWith(literal, "sounds/")) {
        return literal;
    }
    // Only a bare name gets the sounds/ folder: "add.mp3" becomes "sounds/add.mp3", while
    // "other/add.mp3" yields an empty path.
    if (endsWith(literal, ".mp3") && literal.find('/') == std::string::npos) {
        return "sounds/" + literal;
    }
    return "";
}

}  // namespace content_test
