// The game's application object: what runs when the program has launched, when it goes to the
// background and when it comes back.
#pragma once

#include "engine/app/ApplicationDelegate.h"

class AppDelegate : public engine::ApplicationDelegate {
public:
    static constexpr float kDesignWidth = 960.f;
    static constexpr float kDesignHeight = 640.f;

    AppDelegate() = default;

    // Screen adaptation, ads, the random seed, the frame settings, the leftovers of saves cut
    // short by the last process removed (StorageTidy), then the loading scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then pauses the music.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, then resumes the music.
    void applicationWillEnterForeground() override;
};
