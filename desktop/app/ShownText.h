// Outside input (a script's word, an option's value, a file name) as a message shows it.
#pragma once

#include <string>

namespace desktop {

// At most kShownTokenLength characters of `token`, each byte that is not printable ASCII shown
// as '?', and "..." after a token that was cut: a binary or megabyte-long token stays one
// readable line.
constexpr size_t kShownTokenLength = 80;
std::string shownToken(const std::string& token);

}  // namespace desktop
