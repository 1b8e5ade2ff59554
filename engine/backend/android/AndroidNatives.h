// The natives of the Java activity (com.common.android.engine.GameActivity), called on its GL
// thread, and the tables of everything the engine's Android side exchanges with Java.
#pragma once

#include <vector>

#include "engine/backend/android/AndroidGame.h"
#include "engine/backend/android/JavaBridge.h"

namespace engine::android {

inline constexpr const char* kActivityClass = "com/common/android/engine/GameActivity";

// Supplied by the game's Android side.
GameHooks gameHooks();

// The natives the activity declares, with the functions the library exports for them.
std::vector<NativeMethod> activityNatives();
// Every Java method the engine's Android side calls: the activity's, the asset reader's and
// the audio object's.
std::vector<JavaMethod> engineJavaMethods();

// The running game, null before nativeInit and after nativeDestroy (for tests).
AndroidGame* currentGame();

}  // namespace engine::android
