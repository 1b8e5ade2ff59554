#include "engine/backend/sdl/SdlWindow.h"

#include <cstring>
#include <vector>

#include "engine/backend/sdl/SdlLibrary.h"
#include "engine/base/Log.h"
#include "engine/render/GLErrors.h"
#include "engine/render/GLRenderDriver.h"
#include "engine/render/Image.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height) {
    if (!sdl::load()) {
        logError("SdlWindow: no window without SDL");
        return nullptr;
    }
    // Touches and mouse each arrive once: SDL must not make one out of the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("SdlWindow: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window->m_window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window->m_window) {
        logError("SdlWindow: cannot open a %d x %d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (!window->m_context) {
        logError("SdlWindow: no OpenGL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    window->m_contextId = nextGLContextId();
    if (!window->makeCurrent())
        return nullptr;
    if (SDL_GL_SetSwapInterval(1) != 0)
        log(kGameLogTag, LogPriority::Info, "SdlWindow: no vertical sync: %s", SDL_GetError());
    return window;
}

SdlWindow::~SdlWindow() {
    if (m_context) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
        if (currentGLContextId() == m_contextId)
            setCurrentGLContextId(0);
    }
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t SdlWindow::getWindowId() const {
    return SDL_GetWindowID(m_window);
}

Size SdlWindow::getDrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Size SdlWindow::getWindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

bool SdlWindow::makeCurrent() {
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
        logError("SdlWindow: cannot make the GL context current: %s", SDL_GetError());
        return false;
    }
    setCurrentGLContextId(m_contextId);
    return true;
}

void SdlWindow::swapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::toggleFullscreen() {
    const Uint32 mode = isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(m_window, mode) != 0)
        logWarn("SdlWindow: cannot switch full screen: %s", SDL_GetError());
}

Image* SdlWindow::readFrame() const {
    const Size size = getDrawableSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0)
        return nullptr;
    const size_t row = static_cast<size_t>(width) * 4;
    const std::vector<uint8_t> bottomUp = GLRenderDriver().readPixels(0, 0, 0, width, height);
    if (bottomUp.empty())
        return nullptr;
    std::vector<uint8_t> upright(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(upright.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    return Image::createWithRGBAData(width, height, std::move(upright), true);
}

}  // namespace engine
