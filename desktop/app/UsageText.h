// What --help prints: the text of desktop/usage.txt, compiled into the program. The manual page
// is made from the same file, and scripts/play.sh shows it before anything is built.
#pragma once

namespace desktop {

extern const char* const kUsageText;

}  // namespace desktop
