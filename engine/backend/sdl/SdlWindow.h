// The desktop window: an SDL2 window with an OpenGL ES 2 context drawing into it. A frame's
// pixels are kept for the next one, which draws only what changed: by the window's own buffers
// where EGL tells their age (EGL_EXT_buffer_age), else in a window-sized framebuffer object that
// is copied to the back buffer before each swap. The log says which.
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
    // Binds what the next frame draws into and answers how many frames ago its pixels were
    // drawn: 1 for the last frame's, 0 when they are unknown (a new or resized buffer).
    int beginFrame();
    void swapBuffers();
    bool usesBufferAge() const { return m_eglSurface != nullptr; }
    void toggleFullscreen();
    bool isFullscreen() const;
    // The last frame drawn, top row first (read before swapping).
    Image* readFrame() const;

private:
    SdlWindow() = default;
    void chooseHowFramesAreKept();
    // The framebuffer object at the drawable size; false when it cannot be made.
    bool ensureFramebuffer(bool& remade);
    void deleteFramebuffer();
    // Draws the framebuffer object's picture over the window's back buffer.
    void copyFramebufferToWindow();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    uint32_t m_contextId = 0;
    // With buffer age: the EGL display and surface of the context.
    void* m_eglDisplay = nullptr;
    void* m_eglSurface = nullptr;
    // Otherwise: the framebuffer object, its colour texture and the program that copies it.
    uint32_t m_framebuffer = 0;
    uint32_t m_colour = 0;
    uint32_t m_copyProgram = 0;
    int m_framebufferWidth = 0;
    int m_framebufferHeight = 0;
};

}  // namespace engine
