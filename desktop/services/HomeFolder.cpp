/*
 * Looks the home folder up afresh at each call, in the environment first and then in the password
 * database, and caches nothing.
 */
#include "HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace desktop {

namespace {

bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

std::string withoutTrailingSlashes(std::string path) {
    // Stopping at one character keeps the root folder "/" from shrinking to "", which homeFolder()
    // returns for no home at all.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (isAbsolute(home))
        return withoutTrailingSlashes(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        isAbsolute(found->pw_dir))
        return withoutTrailingSlashes(found->pw_dir);
    return "";
}

}  // namespace desktop
