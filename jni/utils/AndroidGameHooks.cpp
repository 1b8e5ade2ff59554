// The game as the engine's Android side runs it: its application object, the layout service
// following a new frame size, and the process state put back when the activity ends.
#include "Classes/AdapterScreen.h"
#include "Classes/AppDelegate.h"
#include "Classes/ProcessState.h"
#include "engine/backend/android/AndroidNatives.h"

engine::android::GameHooks engine::android::gameHooks() {
    GameHooks hooks;
    hooks.makeDelegate = [] { return std::make_unique<AppDelegate>(); };
    hooks.frameChanged = [] {
        AdapterScreen::getInstance()->setUpScreenAdapter(AppDelegate::kDesignWidth,
                                                         AppDelegate::kDesignHeight);
    };
    hooks.ended = [] { resetGameProcessState(); };
    return hooks;
}
