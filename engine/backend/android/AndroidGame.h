// What the engine does for each call of the Java activity, on the GL thread: launch the game
// once the surface has a size, step one frame per draw with the real frame time, deliver one
// touch at a time and the back key, send the game to the background and back (keeping the
// render targets' pictures in memory while away), and after a lost GL context make the
// textures again. No JNI here: the natives translate and forward.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace engine {
class ApplicationDelegate;
class Renderer;
}  // namespace engine

namespace engine::android {

// What the game supplies to its Android side.
struct GameHooks {
    std::function<std::unique_ptr<ApplicationDelegate>()> makeDelegate;
    // The view has a new frame size after launch: the game's layout service follows it.
    std::function<void()> frameChanged;
    // The activity is gone: the game's process state goes back to a fresh start, since the
    // process may live on and start another activity.
    std::function<void()> ended;
};

class AndroidGame {
public:
    // Touch actions as the Java side passes them (MotionEvent's masked action values).
    static constexpr int kActionDown = 0;
    static constexpr int kActionUp = 1;
    static constexpr int kActionMove = 2;
    static constexpr int kActionCancel = 3;
    static constexpr int kActionPointerDown = 5;
    static constexpr int kActionPointerUp = 6;
    // A frame that took longer than this (the process stopped in a debugger) counts as this.
    static constexpr float kLongestStep = 0.25f;
    static constexpr float kFirstStep = 1.f / 60.f;

    AndroidGame(GameHooks hooks, std::function<void()> finishActivity);
    ~AndroidGame();
    AndroidGame(const AndroidGame&) = delete;
    AndroidGame& operator=(const AndroidGame&) = delete;

    // The player's own files go under the writable folder; the storage folder (the root the
    // platform services answer) is made when missing, so the first album save finds it.
    void start(const std::string& writablePath, const std::string& storagePath);
    // A GL context is current: a new one each call.
    void surfaceCreated();
    // The frame in pixels; the first call launches the game.
    void surfaceChanged(int width, int height);
    // One main-loop step; `nanoTime` is the Java side's monotonic clock.
    void drawFrame(int64_t nanoTime);
    // A location in frame pixels from the top-left.
    void touch(int action, int pointerId, float x, float y);
    void key(int keyCode);
    void pause();
    void resume();
    void destroy();

    bool isLaunched() const { return m_launched; }
    bool isPaused() const { return m_paused; }
    uint64_t getFramesDrawn() const { return m_framesDrawn; }

private:
    void cancelTouch();
    // Draws only what changed where the surface's EGL tells the age of its buffers, with
    // partial update or swap with damage; every frame whole otherwise.
    void chooseHowFramesAreKept();

    GameHooks m_hooks;
    std::function<void()> m_finishActivity;
    std::unique_ptr<ApplicationDelegate> m_delegate;
    std::unique_ptr<Renderer> m_renderer;
    bool m_launched = false;
    bool m_paused = false;
    bool m_finishAsked = false;
    bool m_hadContext = false;
    bool m_destroyed = false;
    int m_touchPointer = -1;
    Point m_touchLocation;
    int64_t m_lastFrameTime = -1;
    uint64_t m_framesDrawn = 0;
    // The surface's buffer age is asked before every frame.
    bool m_bufferAge = false;
    // eglSetDamageRegionKHR where partial update is offered.
    void* m_setDamageRegion = nullptr;
};

}  // namespace engine::android
