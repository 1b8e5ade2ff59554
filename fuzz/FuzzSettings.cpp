// Settings reader: any bytes in settings.json give settings (or none) that write back and read
// back the same.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/FileUtils.h"
#include "engine/app/Settings.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"

namespace {

// Used by nftw at exit; with FTW_DEPTH a folder comes after its contents, so it can be removed.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}
std::string g_folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const char*, engine::LogPriority, const std::string&) {});
    char pattern[] = "/tmp/yumbelle-fuzz-settings-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::abort();
    }
    g_folder = pattern;
    std::atexit([] { ::nftw(g_folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    engine::FileUtils::getInstance()->setWritablePath(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = g_folder + "/" + engine::Settings::kFileName;
    if (!engine::FileIo::writeFileAtomically(file, data, size, {})) {
        std::abort();
    }
    // Drops the settings read for the previous input, so that the file just written is the one
    // loaded.
    engine::Settings::resetInstance();
    engine::Settings* first = engine::Settings::getInstance();
    // What was read survives a write and a fresh read (a restart).
    const std::string keys[] = {"Lanched", "music", "effect", "musicVolume", "effectVolume", "Fav"};
    bool flags[6];
    float values[6];
    for (int i = 0; i < 6; ++i) {
        // Each key is read both as a flag and as a number, whatever its stored type. The flag's
        // default alternates, true for "Lanched" and false for "music", so absent keys are tried
        // with both.
        flags[i] = first->getBoolForKey(keys[i], i % 2 == 0);
        values[i] = first->getFloatForKey(keys[i], -1.f);
    }
    if (!first->flush()) {
        std::abort();
    }
    engine::Settings::resetInstance();
    engine::Settings* second = engine::Settings::getInstance();
    for (int i = 0; i < 6; ++i) {
        // The defaults must match those of the first read, or a key absent from the file would
        // look changed.
        const float value = second->getFloatForKey(keys[i], -1.f);
        if (second->getBoolForKey(keys[i], i % 2 == 0) != flags[i] ||
            (value != values[i] && !(std::isnan(value) && std::isnan(values[i])))) {
            std::fprintf(stderr, "settings key %s changed on a write and read\n", keys[i].c_str());
            std::abort();
        }
    }
    engine::Settings::resetInstance();
    return 0;
}
