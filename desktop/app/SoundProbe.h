// Whether a window's sound has anywhere to go, found out before the sound library is asked: on
// a machine without sound its attempts print lines of their own that no log can catch.
#pragma once

#include <string>

namespace desktop {

struct SoundPlaces {
    // SDL_AUDIODRIVER: a driver the player chose is always tried.
    std::string chosenDriver;
    // PULSE_SERVER, and XDG_RUNTIME_DIR where the sound servers keep their sockets.
    std::string pulseServer;
    std::string runtimeFolder;
    std::string home;
    // Where the kernel's sound devices and the system's ALSA set-up live.
    std::string deviceFolder = "/dev/snd";
    std::string alsaConfig = "/etc/asound.conf";
};

// The places of this process's environment.
SoundPlaces soundPlaces();
// True when a sound server's socket, a playback device or an ALSA set-up of the player's or the
// system's is there, or the player chose a driver; false means the game can only play silently.
bool mayHaveSound(const SoundPlaces& places);

}  // namespace desktop
