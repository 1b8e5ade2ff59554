/*
 * Opens an SDL window with an OpenGL ES 2 context and gives each frame a drawing target whose
 * earlier pixels may still be usable. create() settles once whether the window's own buffers
 * report their age; if they do not, frames are drawn into a framebuffer object that lives across
 * swaps. A frame runs beginFrame(), drawing, an optional readFrame(), then swapBuffers(). The GL
 * work relies on this window's context being current.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

#include "engine/backend/sdl/SdlLibrary.h"
#include "engine/base/Log.h"
#include "engine/render/GLErrors.h"
#include "engine/render/GLRenderDriver.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// Finds a whole name in a space-separated list. A bare strstr would also accept a longer name that
// merely contains this one, so both neighbours of each match are checked: "EGL_A" is rejected
// inside "EGL_AB" and the search resumes one character further on. A null list counts as having no
// extensions.
bool hasExtension(const char* extensions, const char* name) {
    if (!extensions) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// Clip coordinates run from -1 to 1 and texture coordinates from 0 to 1, so -1 becomes 0, 0
// becomes 0.5 and 1 becomes 1.
const char* const kCopyVertex =
    "attribute vec4 a_position;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "    v_uv = a_position.xy * 0.5 + 0.5;\n"
    "    gl_Position = a_position;\n"
    "}\n";
// OpenGL ES 2 gives fragment shaders no default float precision; without the precision line the
// shader does not compile.
const char* const kCopyFragment =
    "precision mediump float;\n"
    "varying vec2 v_uv;\n"
    "uniform sampler2D u_picture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_picture, v_uv);\n"
    "}\n";

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height) {
    if (!sdl::load()) {
        logError("SdlWindow: no window without SDL");
        return nullptr;
    }
    // Touches and mouse each arrive once: SDL must not make one out of the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL would otherwise hold the screen saver off while its video runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("SdlWindow: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // Constructed only once the subsystems have started, because the destructor shuts them down
    // again. From here on an early return releases whatever has been opened so far.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // The attributes must be set before the window is made, since SDL chooses the window's pixel
    // format from them.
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
    // The swap interval applies to the current context, so this follows makeCurrent(). A refusal
    // is only logged; the window works without it.
    if (SDL_GL_SetSwapInterval(1) != 0)
        log(kGameLogTag, LogPriority::Info, "SdlWindow: no vertical sync: %s", SDL_GetError());
    window->chooseHowFramesAreKept();
    return window;
}

// Must run with the context current, as EGL is asked about the current one. Setting m_eglSurface
// is what switches usesBufferAge() on; leaving it null selects the framebuffer object, which
// beginFrame() then makes when first needed.
void SdlWindow::chooseHowFramesAreKept() {
    // SDL makes the context through EGL or through another window-system layer; only an EGL
    // surface can tell its buffers' age.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
        hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_EXT_buffer_age")) {
        m_eglDisplay = display;
        m_eglSurface = surface;
        log(kGameLogTag, LogPriority::Info,
            "SdlWindow: frames are kept in the window's buffers (EGL buffer age)");
        return;
    }
    log(kGameLogTag, LogPriority::Info,
        "SdlWindow: frames are kept in a framebuffer object copied to the window at each swap");
}

// Keeps the framebuffer while the drawable size is unchanged and replaces it otherwise: going from
// 800 x 600 to 1024 x 768 deletes the old one and sets remade, which tells beginFrame() that the
// old pixels are gone.
bool SdlWindow::ensureFramebuffer(bool& remade) {
    remade = false;
    const Size size = getDrawableSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (m_framebuffer && width == m_framebufferWidth && height == m_framebufferHeight) {
        return true;
    }
    // Done before the size check, so a drawable of no size leaves no framebuffer behind and
    // swapBuffers() skips the copy.
    deleteFramebuffer();
    if (width <= 0 || height <= 0) {
        return false;
    }
    remade = true;
    GLRenderDriver driver;
    m_colour = driver.createTexture(width, height, nullptr, TextureFilter::Nearest);
    m_framebuffer = m_colour ? driver.createFramebuffer(m_colour) : 0;
    if (!m_framebuffer) {
        logError("SdlWindow: no %d x %d framebuffer to keep frames in", width, height);
        // Frees the texture when it was made but the framebuffer around it was not.
        deleteFramebuffer();
        return false;
    }
    m_framebufferWidth = width;
    m_framebufferHeight = height;
    return true;
}

// Needs the context current when there is anything to delete. Zeroing the fields lets it be called
// again without effect and makes ensureFramebuffer() start afresh.
void SdlWindow::deleteFramebuffer() {
    GLRenderDriver driver;
    if (m_framebuffer) {
        driver.bindFramebuffer(0);
        driver.deleteFramebuffer(m_framebuffer);
    }
    if (m_colour) {
        driver.deleteTexture(m_colour);
    }
    m_framebuffer = 0;
    m_colour = 0;
    m_framebufferWidth = 0;
    m_framebufferHeight = 0;
}

int SdlWindow::beginFrame() {
    GLRenderDriver driver;
    if (usesBufferAge()) {
        driver.bindFramebuffer(0);
        EGLint age = 0;
        // A failed query counts as age 0, so the caller treats the pixels as unknown. Where two
        // buffers take turns, the usual answer is 2.
        if (!eglQuerySurface(m_eglDisplay, m_eglSurface, EGL_BUFFER_AGE_EXT, &age)) {
            return 0;
        }
        return age;
    }
    bool remade = false;
    if (!ensureFramebuffer(remade)) {
        // Straight into the window, which keeps nothing for certain.
        driver.bindFramebuffer(0);
        return 0;
    }
    driver.bindFramebuffer(m_framebuffer);
    // The framebuffer object is not swapped away, so it holds the previous frame unless it has
    // just been made.
    return remade ? 0 : 1;
}

void SdlWindow::copyFramebufferToWindow() {
    GLRenderDriver driver;
    // Built at the first copy and kept until the destructor; after a failed build the next swap
    // tries again.
    if (!m_copyProgram) {
        m_copyProgram = driver.createProgram(kCopyVertex, kCopyFragment);
        if (!m_copyProgram) {
            logError("SdlWindow: cannot build the program that copies a frame to the window");
            return;
        }
    }
    driver.bindFramebuffer(0);
    driver.drawWholeTexture(m_copyProgram, m_colour, m_framebufferWidth, m_framebufferHeight);
}

// Tears down in reverse order: GL objects while their context is current, then the context, the
// window and SDL's subsystems.
SdlWindow::~SdlWindow() {
    // GL names mean something only in their own context, so the deletions are skipped if it cannot
    // be made current.
    if (m_context && SDL_GL_MakeCurrent(m_window, m_context) == 0) {
        deleteFramebuffer();
        if (m_copyProgram) {
            GLRenderDriver().deleteProgram(m_copyProgram);
        }
    }
    if (m_context) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
        // Another window's context may be the recorded one by now; its id must stay.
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

// Can differ from getWindowSize() on a high-density display: at a scale of 2, an 800 x 600 window
// has a 1600 x 1200 drawable.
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
    // Recorded only after SDL has switched, so a failure leaves the previous id in place.
    setCurrentGLContextId(m_contextId);
    return true;
}

void SdlWindow::swapBuffers() {
    if (m_framebuffer) {
        copyFramebufferToWindow();
    }
    SDL_GL_SwapWindow(m_window);
    // The copy left the window's buffer bound; binding the kept framebuffer again sends later
    // drawing there. With buffer age m_framebuffer stays 0 and both steps are skipped.
    if (m_framebuffer) {
        GLRenderDriver().bindFramebuffer(m_framebuffer);
    }
}

bool SdlWindow::isFullscreen() const {
    // The desktop full-screen flag includes this bit, so the test recognises both kinds of full
    // screen.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::toggleFullscreen() {
    const Uint32 mode = isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(m_window, mode) != 0)
        logWarn("SdlWindow: cannot switch full screen: %s", SDL_GetError());
}

// Reads the kept framebuffer or, when m_framebuffer is 0, the window's back buffer, whose contents
// are undefined after a swap. Null when the drawable has no size or no pixels come back.
Image* SdlWindow::readFrame() const {
    const Size size = getDrawableSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0)
        return nullptr;
    const size_t row = static_cast<size_t>(width) * 4;
    const std::vector<uint8_t> bottomUp =
        GLRenderDriver().readPixels(m_framebuffer, 0, 0, width, height);
    if (bottomUp.empty())
        return nullptr;
    std::vector<uint8_t> upright(bottomUp.size());
    // GL returns the bottom row first. With a height of 3, rows 0, 1 and 2 of the image come from
    // rows 2, 1 and 0 of the data.
    for (int y = 0; y < height; ++y) {
        std::memcpy(upright.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    return Image::createWithRGBAData(width, height, std::move(upright), true);
}

}  // namespace engine
