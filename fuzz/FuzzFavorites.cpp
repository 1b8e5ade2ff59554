// The favourites listing over a folder of crafted names: each input line makes one entry,
// "<kind><where><name>": kind f (file), d (folder), l (link to a file), x (dangling link),
// p (named pipe); where p (pictures) or t (thumbnails). Every regular .png/.jpg file is listed
// once, under its own folder, and nothing else is.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Classes/FavoriteManager.h"
#include "DesktopPlatformServices.h"
#include "engine/base/Log.h"

namespace {

// Set once by LLVMFuzzerInitialize, then read by every run and by the exit handler, whose lambda
// must capture nothing to be passed to atexit.
std::string g_root;

// Called by nftw for each entry; a failed remove returns non-zero and stops the walk. FTW_DEPTH
// brings a folder's contents before the folder, so it is empty by its turn, and FTW_PHYS has links
// removed, not followed.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool listable(const std::string& name) {
    return endsWith(name, ".png") || endsWith(name, ".jpg");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const char*, engine::LogPriority, const std::string&) {});
    // A writable array, since mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/yumbelle-fuzz-favorites-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::abort();
    }
    g_root = pattern;
    std::atexit([] { ::nftw(g_root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    DesktopPlatformServices::install()->setStorageRoot(g_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The tree is rebuilt for each input, so a result depends on that input alone.
    const std::string game = g_root + "/Yumbelle";
    const std::string dirs[2] = {game + "/fav", game + "/fav/thumbnail"};
    ::nftw(game.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    ::mkdir(game.c_str(), 0755);
    ::mkdir(dirs[0].c_str(), 0755);
    ::mkdir(dirs[1].c_str(), 0755);
    ::close(::open((g_root + "/target.png").c_str(), O_CREAT | O_WRONLY, 0644));

    std::set<std::string> expected;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    int made = 0;
    // The cap counts entries attempted, not lines: skipped lines cost nothing.
    while (start < text.size() && made < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() < 3) {
            continue;
        }
        const std::string name = line.substr(2);
        // The length 2 keeps the NUL in the searched set. A slash would lead out of the folder,
        // and a NUL would cut the path short at c_str().
        if (name == "." || name == ".." || name.size() > 255 ||
            name.find_first_of(std::string("/\0", 2)) != std::string::npos) {
            continue;
        }
        // Any second byte but 't' means pictures: "ftcat.png" makes fav/thumbnail/cat.png,
        // "fpcat.png" makes fav/cat.png.
        const std::string path = dirs[line[1] == 't' ? 1 : 0] + "/" + name;
        struct stat info {};
        // lstat also finds a dangling link, which stat would report as absent.
        if (::lstat(path.c_str(), &info) == 0) {
            continue;  // the same name twice, or the thumbnail folder itself
        }
        ++made;
        switch (line[0]) {
            case 'f':
                ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0644));
                // Only this kind adds to the expected set, so a folder, link or pipe named "a.png"
                // must stay unlisted.
                if (listable(name)) {
                    expected.insert(path);
                }
                break;
            case 'd':
                ::mkdir(path.c_str(), 0755);
                break;
            case 'l':
                ::symlink((g_root + "/target.png").c_str(), path.c_str());
                break;
            case 'x':
                ::symlink((g_root + "/missing.png").c_str(), path.c_str());
                break;
            // Every other first byte makes a pipe too; opening one to read would block, as nothing
            // writes to it.
            default:
                ::mkfifo(path.c_str(), 0644);
                break;
        }
    }

    std::vector<std::string> pictures, thumbnails;
    FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "Yumbelle");
    std::set<std::string> listed;
    for (const std::vector<std::string>* list : {&pictures, &thumbnails}) {
        for (const std::string& path : *list) {
            // One set serves both lists, so a path in both counts as a repeat, which comparing
            // sets alone would hide.
            if (!listed.insert(path).second) {
                std::fprintf(stderr, "listed twice: %s\n", path.c_str());
                std::abort();
            }
        }
    }
    // Missing and extra paths both fail, so the two counts printed can be equal.
    if (listed != expected) {
        std::fprintf(stderr, "listed %zu entries, expected %zu\n", listed.size(), expected.size());
        std::abort();
    }
    return 0;
}
