// The desktop window: an SDL2 window with an OpenGL ES 2 context drawing into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"

struct SDL_Window;

namespace engine {

class Image;

class SdlWindow {
public:
    // Starts SDL's video, opens a resizable window of the size in pixels and makes its GLES2
    // context current; nullptr with a log line when there is no display or no GLES2.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* getHandle() const { return m_window; }
    uint32_t getWindowId() const;
    // The drawable size in pixels: what GL draws into, and the engine's frame size.
    Size getDrawableSize() const;
    // The size in the window system's units, which mouse positions are given in.
    Size getWindowSize() const;

    bool makeCurrent();
    void swapBuffers();
    void toggleFullscreen();
    bool isFullscreen() const;
    // The last frame drawn into the back buffer, top row first (read before swapping).
    Image* readFrame() const;

private:
    SdlWindow() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    uint32_t m_contextId = 0;
};

}  // namespace engine
