// Where the engine's log goes on Android: the system log, each line under its own tag.
#pragma once

namespace engine::android {

// Installs the system log as the engine's log sink where the Android headers exist; elsewhere
// the engine's own sink stays.
void installSystemLog();

}  // namespace engine::android
