/*
 * Builds a short, printable copy of a token byte by byte, so a two-byte UTF-8 letter comes out as
 * two question marks.
 */
#include "ShownText.h"

namespace desktop {

std::string shownToken(const std::string& token) {
    std::string shown;
    const size_t length = token.size() < kShownTokenLength ? token.size() : kShownTokenLength;
    shown.reserve(length + 3);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        shown += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (token.size() > kShownTokenLength)
        shown += "...";
    return shown;
}

}  // namespace desktop
