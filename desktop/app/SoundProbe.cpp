/*
 * Looks for signs of sound through environment variables and the file system alone, without
 * opening a sound device. soundPlaces fills in what the environment says and leaves the default
 * paths; mayHaveSound works only from the struct it is given and stops at the first sign it finds.
 */
#include "SoundProbe.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

// Unset and empty variables both come back as an empty string, which mayHaveSound takes as not
// given.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// A PCM playback device: pcmC<card>D<device>p.
bool hasPlaybackDevice(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        // pcmC0D0p matches; the capture device pcmC0D0c fails on its last letter.
        if (length > 4 && std::strncmp(entry->d_name, "pcmC", 4) == 0 &&
            entry->d_name[length - 1] == 'p') {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

SoundPlaces soundPlaces() {
    SoundPlaces places;
    places.chosenDriver = environment("SDL_AUDIODRIVER");
    places.pulseServer = environment("PULSE_SERVER");
    places.runtimeFolder = environment("XDG_RUNTIME_DIR");
    places.home = environment("HOME");
    return places;
}

bool mayHaveSound(const SoundPlaces& places) {
    // Any non-empty value is enough here; whether the driver or server works is not checked.
    if (!places.chosenDriver.empty() || !places.pulseServer.empty())
        return true;
    if (!places.runtimeFolder.empty() && (exists(places.runtimeFolder + "/pulse/native") ||
                                          exists(places.runtimeFolder + "/pipewire-0")))
        return true;
    if (hasPlaybackDevice(places.deviceFolder))
        return true;
    return exists(places.alsaConfig) ||
           (!places.home.empty() && exists(places.home + "/.asoundrc"));
}

}  // namespace desktop
