/*
 * Works out folder paths for the program's content and its files from the environment, the file
 * system and the running executable. The writable folder is only composed as text, neither checked
 * nor created here, while the content folder is picked by testing candidates in order. Parts are
 * joined with a slash between them, so trailing slashes are stripped first and the root folder is
 * treated as an empty prefix.
 */
#include "DesktopFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace desktop {

namespace {

bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

std::string withoutTrailingSlashes(std::string path) {
    // The size test keeps a lone "/" whole: "/data//" becomes "/data" and "//" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as one.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string writableFolderFor(const char* xdgDataHome, const std::string& home) {
    std::string dataHome;
    if (isAbsolute(xdgDataHome)) {
        dataHome = withoutTrailingSlashes(xdgDataHome);
    } else {
        const std::string base = home.empty() ? homeFolder() : home;
        // With no home at all the files go beside the working directory rather than to "/".
        dataHome = base.empty() ? "." : withoutTrailingSlashes(base) + "/.local/share";
    }
    // The root becomes an empty prefix, giving "/yumbelle/" instead of "//yumbelle/".
    if (dataHome == "/")
        dataHome.clear();
    return dataHome + "/yumbelle/";
}

std::string defaultWritableFolder() {
    return writableFolderFor(std::getenv("XDG_DATA_HOME"), homeFolder());
}

std::string firstExistingFolder(const std::vector<std::string>& candidates,
                                const std::string& fallback) {
    for (const std::string& candidate : candidates) {
        if (isFolder(candidate))
            return candidate;
    }
    return fallback;
}

std::string programFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return "";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string absoluteFolder(const std::string& path, const std::string& workingFolder) {
    if (path.empty() || path[0] == '/' || workingFolder.empty())
        return path;
    std::string relative = path;
    // Takes off repeated "./" along with extra slashes: ".//./a" becomes "a". Without the inner
    // loop the rest would begin with a slash and the next "./" would go unseen.
    while (relative.rfind("./", 0) == 0) {
        relative.erase(0, 2);
        while (!relative.empty() && relative[0] == '/')
            relative.erase(0, 1);
    }
    const std::string base = workingFolder == "/" ? "" : withoutTrailingSlashes(workingFolder);
    if (relative.empty() || relative == ".")
        return base.empty() ? "/" : base;
    return base + "/" + relative;
}

std::string absoluteFolder(const std::string& path) {
    if (path.empty() || path[0] == '/')
        return path;
    std::vector<char> buffer(4096);
    if (!::getcwd(buffer.data(), buffer.size()))
        return path;
    return absoluteFolder(path, buffer.data());
}

std::string defaultContentFolder() {
    // An installed program's own pack first: a package unpacked anywhere, or installed from a
    // tree that is still there, reads the content installed with it.
    std::vector<std::string> candidates;
    const std::string bin = programFolder();
    const size_t slash = bin.rfind('/');
    // A program in /opt/y/bin gives /opt/y/share/yumbelle/content; an empty programFolder() has no
    // slash and adds no candidate.
    if (slash != std::string::npos)
        candidates.push_back(bin.substr(0, slash) + "/share/yumbelle/content");
#ifdef YUMBELLE_BUILD_CONTENT_DIR
    candidates.push_back(YUMBELLE_BUILD_CONTENT_DIR);
#endif
#ifdef YUMBELLE_INSTALLED_CONTENT_DIR
    candidates.push_back(YUMBELLE_INSTALLED_CONTENT_DIR);
#endif
    return firstExistingFolder(candidates, "./content");
}

}  // namespace desktop
