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
// The content pack of an installation beside the program (<bin>/../share/yumbelle/content),
// then of the build tree, then of the configured installation prefix.
std::string defaultContentFolder();
// The folder of the running program ("" when it cannot be found).
std::string programFolder();

// `path` as an absolute path: a relative one is taken from `workingFolder` (leading "./" left
// out); an empty or absolute one stays as it is. The game joins file names to its folders
// itself, so it must be given folders that do not depend on how they are read.
std::string absoluteFolder(const std::string& path, const std::string& workingFolder);
// The same from the process's working folder; `path` stays relative only when that folder
// cannot be found.
std::string absoluteFolder(const std::string& path);

}  // namespace desktop
