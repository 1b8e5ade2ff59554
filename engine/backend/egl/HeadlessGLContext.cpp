/*
 * Builds an offscreen GLES2 context in steps that each rest on the one before: the display shared
 * by the process, a config, the context, a pbuffer where one is needed, then a framebuffer backed
 * by a texture. create() hands out an object only when init() has run to its end; otherwise the
 * destructor releases whatever handles were set by then. makeCurrent() ties EGL's current context
 * to the engine's current context id and puts the framebuffer and viewport back. The reading
 * methods don't call it, so the caller must have this context current first.
 */
#include "engine/backend/egl/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GLRenderDriver.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// EGL displays are shared by the whole process. The display is made once and kept: terminating
// it under a live context breaks that context, and terminating it when the last one goes would
// unload and reload the GL driver for every new context.
struct DisplayUse {
    EGLDisplay display = EGL_NO_DISPLAY;
    // Kept with the display, so that later contexts learn which kind they share without asking EGL
    // again.
    bool surfaceless = false;
};

DisplayUse& displayUse() {
    static DisplayUse use;
    return use;
}

// Matches whole names in a space-separated list. Looking for EGL_KHR_image in "EGL_KHR_image_base
// EGL_KHR_image", the first hit is followed by '_' and is passed over, and the second ends the
// string and counts. A null list has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) {
            return true;
        }
    }
    return false;
}

// Writes surfaceless only on success. A failure isn't remembered, so the next context tries the
// displays again.
EGLDisplay acquireDisplay(bool& surfaceless) {
    DisplayUse& use = displayUse();
    if (use.display != EGL_NO_DISPLAY) {
        surfaceless = use.surfaceless;
        return use.display;
    }
    EGLDisplay display = EGL_NO_DISPLAY;
    bool isSurfaceless = false;
    // Without a display this asks for the client extensions. EGL implementations that have none to
    // report return null, which leads to the default display below.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            isSurfaceless = display != EGL_NO_DISPLAY;
        }
    }
    EGLint major = 0, minor = 0;
    if (display != EGL_NO_DISPLAY && !eglInitialize(display, &major, &minor)) {
        logWarn("HeadlessGLContext: surfaceless EGL display failed (0x%04X), trying the default",
                eglGetError());
        display = EGL_NO_DISPLAY;
        // The flag must fall with the display, or the default display would be taken for one that
        // needs no surface.
        isSurfaceless = false;
    }
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            logError("HeadlessGLContext: no EGL display (0x%04X)", eglGetError());
            return EGL_NO_DISPLAY;
        }
    }
    // Stored only after eglInitialize has succeeded, so a display found here by a later call is
    // ready for use.
    use.display = display;
    use.surfaceless = isSurfaceless;
    surfaceless = isSurfaceless;
    return display;
}

}  // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension ||
        height > Image::kMaxDimension) {
        logError("HeadlessGLContext: bad size %d x %d", width, height);
        return nullptr;
    }
    std::unique_ptr<HeadlessGLContext> context(new HeadlessGLContext());
    // On failure the unique_ptr runs the destructor, which frees the parts that init() had already
    // made.
    if (!context->init(width, height)) {
        return nullptr;
    }
    return context;
}

bool HeadlessGLContext::init(int width, int height) {
    m_width = width;
    m_height = height;
    bool surfaceless = false;
    EGLDisplay display = acquireDisplay(surfaceless);
    if (display == EGL_NO_DISPLAY) {
        return false;
    }
    // Set before the steps that can still fail, because the destructor does nothing without a
    // display.
    m_display = display;
    // The bound API belongs to the thread and decides what kind of context eglCreateContext makes,
    // so this comes before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        logError("HeadlessGLContext: OpenGL ES is not available (0x%04X)", eglGetError());
        return false;
    }
    const bool noSurfaceNeeded =
        surfaceless ||
        hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // The colour sizes are minimums. The surface type is given even when it is 0, which accepts
    // every config: left out, it would default to EGL_WINDOW_BIT and rule out configs that can't
    // draw to windows.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       noSurfaceNeeded ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        logError("HeadlessGLContext: no RGBA8 GLES2 config (0x%04X)", eglGetError());
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (m_context == EGL_NO_CONTEXT) {
        m_context = nullptr;
        logError("HeadlessGLContext: eglCreateContext failed (0x%04X)", eglGetError());
        return false;
    }
    if (noSurfaceNeeded) {
        m_platform = "surfaceless";
    } else {
        // The pbuffer only satisfies eglMakeCurrent; drawing goes to the framebuffer object.
        const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        m_surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
        if (m_surface == EGL_NO_SURFACE) {
            m_surface = nullptr;
            logError("HeadlessGLContext: eglCreatePbufferSurface failed (0x%04X)", eglGetError());
            return false;
        }
        m_platform = "pbuffer";
    }
    // The id must exist before makeCurrent() passes it on. m_framebuffer is still 0 at that point,
    // so that first call binds no framebuffer.
    m_contextId = nextGLContextId();
    if (!makeCurrent()) {
        return false;
    }
    return createFramebuffer();
}

// Needs the context current. If the framebuffer fails, the texture stays in m_colorTexture for the
// destructor to delete.
bool HeadlessGLContext::createFramebuffer() {
    GLRenderDriver gl;
    m_colorTexture = gl.createTexture(m_width, m_height, nullptr, TextureFilter::Nearest);
    m_framebuffer = m_colorTexture ? gl.createFramebuffer(m_colorTexture) : 0;
    if (!m_framebuffer) {
        logError("HeadlessGLContext: framebuffer incomplete");
        return false;
    }
    gl.bindFramebuffer(m_framebuffer);
    gl.setViewport(0, 0, m_width, m_height);
    // Starts the target fully transparent, so that reading before any drawing gives known pixels.
    gl.clear(Color4F{0.f, 0.f, 0.f, 0.f});
    return true;
}

HeadlessGLContext::~HeadlessGLContext() {
    if (!m_display) {
        return;
    }
    EGLDisplay display = m_display;
    if (m_context) {
        // GL names can only be deleted with their own context current. If that fails they are left
        // to go with the context.
        if (makeCurrent()) {
            GLRenderDriver gl;
            if (m_framebuffer) {
                gl.bindFramebuffer(0);
                gl.deleteFramebuffer(m_framebuffer);
            }
            if (m_colorTexture) {
                gl.deleteTexture(m_colorTexture);
            }
        }
        // A context that is still current is only marked for deletion by eglDestroyContext, so it
        // is let go first. The thread is left with no current context, even if another one was
        // current before.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, m_context);
    }
    if (m_surface) {
        eglDestroySurface(display, m_surface);
    }
    // Another context's id is left alone; only this one's is withdrawn.
    if (currentGLContextId() == m_contextId) {
        setCurrentGLContextId(0);
    }
    eglReleaseThread();
}

// The same surface serves for drawing and reading. Having none is valid only where init() found
// that no surface is needed. The engine's id changes only after EGL has agreed, so the two don't
// part on failure.
bool HeadlessGLContext::makeCurrent() {
    EGLSurface surface = m_surface ? static_cast<EGLSurface>(m_surface) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(m_display, surface, surface, m_context)) {
        logError("HeadlessGLContext: eglMakeCurrent failed (0x%04X)", eglGetError());
        return false;
    }
    setCurrentGLContextId(m_contextId);
    if (m_framebuffer) {
        GLRenderDriver gl;
        gl.bindFramebuffer(m_framebuffer);
        gl.setViewport(0, 0, m_width, m_height);
    }
    return true;
}

// Gives the renderer followed by the version in brackets. Without a current context glGetString
// returns null, and the result is just "unknown".
std::string HeadlessGLContext::getRendererName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    std::string result = name ? reinterpret_cast<const char*>(name) : "unknown";
    if (version) {
        result += " (";
        result += reinterpret_cast<const char*>(version);
        result += ")";
    }
    return result;
}

std::vector<uint8_t> HeadlessGLContext::readPixels() const {
    return GLRenderDriver().readPixels(m_framebuffer, 0, 0, m_width, m_height);
}

Image* HeadlessGLContext::readImage() const {
    Image* image = Image::createWithRGBAData(m_width, m_height, readPixels(), true);
    if (image) {
        // GL's first row is the bottom one and the image's is the top one.
        image->flipVertically();
    }
    return image;
}

}  // namespace engine
