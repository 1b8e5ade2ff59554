// Where the desktop program finds its content and keeps its files when no option says so.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HomeFolder.h"

namespace desktop {

// "$XDG_DATA_HOME/yumbelle/"; an unset, empty or relative XDG_DATA_HOME means
// "<home>/.local/share". `xdgDataHome` may be nullptr. `home` empty: the password database's.
std::string writableFolderFor(const char* xdgDataHome, const std::string& home);
// The same from the process environment.
std::string defaultWritableFolder();

// The first of `candidates` that is a folder, else "./content".
std::string firstExistingFolder(const std::vector<std::string>& candidates,
                                const std::string& fallback);
// The content pack of the build tree, then of an installation beside the program, then of the
// configured installation prefix.
std::string defaultContentFolder();
// The folder of the running program ("" when it cannot be found).
std::string programFolder();

}  // namespace desktop
