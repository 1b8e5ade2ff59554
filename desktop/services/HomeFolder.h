// The user's home folder, as the desktop back ends and the program look for it.
#pragma once

#include <string>

namespace desktop {

// $HOME when it is absolute, else the password database's, else ""; no trailing slash.
std::string homeFolder();

}  // namespace desktop
