// Finds the string literals of C++ source text, and the ones among them that name content.
#pragma once

#include <string>
#include <vector>

namespace content_test {

struct Literal {
    std::string text;
    int line = 0;
};

// String literals in order, with simple escapes (\" \\ \' \n \t) decoded; comments, character
// literals and digit separators are skipped; raw strings are read as written.
std::vector<Literal> findStringLiterals(const std::string& source);

// The path a literal names in the pack: "images/...", "loading/..." and "sounds/..." as they
// are, a bare sound name "x.mp3" as "sounds/x.mp3"; empty for anything else, including printf
// patterns (any literal with a '%').
std::string contentPathOf(const std::string& literal);

}  // namespace content_test
