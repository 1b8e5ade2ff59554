/*
 * Checks desktop::mayHaveSound against a table of cases, each with at most one sign of sound. The
 * loop empties a temporary tree, points a new SoundPlaces at it, lets the case add files or set a
 * field, then compares the answer.
 */
#include "SoundProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/TempFolder.h"

namespace {

// Where there is nothing to play on, the game knows before the sound library is asked.
TEST(SoundProbeTest, FindsASoundServerADeviceOrASetUp) {
    TempFolder temp("sound-probe-test");
    const std::string root = temp.path();
    struct Case {
        const char* what;
        std::function<void(desktop::SoundPlaces&)> make;
        bool sound;
    };
    // Paths start with a slash and are joined as strings, since path's own / operator would drop
    // the root. The file stays empty, so only its name and place can count.
    const auto file = [&](const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        writeFile(root + path, "");
    };
    const Case cases[] = {
        {"nothing", [](desktop::SoundPlaces&) {}, false},
        {"capture and control devices only",
         [&](desktop::SoundPlaces&) {
             // ALSA ends a capture device's name in c and a playback device's in p, as in pcmC1D3p
             // below.
             file("/dev/snd/pcmC0D0c");
             file("/dev/snd/controlC0");
         },
         false},
        {"a playback device", [&](desktop::SoundPlaces&) { file("/dev/snd/pcmC1D3p"); }, true},
        {"a driver the player chose",
         [](desktop::SoundPlaces& places) { places.chosenDriver = "pulseaudio"; }, true},
        {"a PulseAudio server named",
         [](desktop::SoundPlaces& places) { places.pulseServer = "tcp:host"; }, true},
        {"a PulseAudio socket", [&](desktop::SoundPlaces&) { file("/run/pulse/native"); }, true},
        {"a PipeWire socket", [&](desktop::SoundPlaces&) { file("/run/pipewire-0"); }, true},
        {"the system's ALSA set-up", [&](desktop::SoundPlaces&) { file("/etc/asound.conf"); },
         true},
        {"the player's ALSA set-up", [&](desktop::SoundPlaces&) { file("/home/.asoundrc"); }, true},
    };
    for (const Case& c : cases) {
        // Without this, pcmC1D3p from the third case would still be there for the later ones.
        // Missing folders are no error.
        std::filesystem::remove_all(root + "/dev");
        std::filesystem::remove_all(root + "/run");
        std::filesystem::remove_all(root + "/etc");
        std::filesystem::remove_all(root + "/home");
        std::filesystem::create_directories(root + "/dev/snd");
        desktop::SoundPlaces places;
        places.runtimeFolder = root + "/run";
        places.home = root + "/home";
        places.deviceFolder = root + "/dev/snd";
        places.alsaConfig = root + "/etc/asound.conf";
        // Comes after the paths are set, so a case's own change is kept.
        c.make(places);
        EXPECT_EQ(desktop::mayHaveSound(places), c.sound) << c.what;
    }
}

}  // namespace
