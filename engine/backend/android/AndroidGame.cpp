/*
 * Turns surface, frame, input and lifecycle calls into steps of the shared Director, with
 * m_launched, m_paused and m_destroyed deciding which of them take effect. surfaceCreated() has to
 * come before surfaceChanged(), since it builds the renderer; surfaceChanged() then makes the view
 * and the delegate, and from there drawFrame(), touch() and key() reach the game. pause() and
 * resume() bracket the time away. The renderer and the delegate are owned here while the Director
 * gets a bare renderer pointer, so destroy() takes things down in a fixed order.
 */
#include "engine/backend/android/AndroidGame.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app/ApplicationDelegate.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/View.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/GLErrors.h"
#include "engine/render/GpuObjects.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine::android {

namespace {

constexpr const char* kTag = "yumbelle";

// Passes text as the only argument, so the format must hold exactly one %s.
void logInfo(const char* format, const char* text) {
    log(kTag, LogPriority::Info, format, text);
}

// Matches whole space-separated names: a hit inside a longer name, such as "EGL_EXT_buffer_age"
// within "EGL_EXT_buffer_age2", fails the end check and the search moves on one character. A null
// list counts as having no extensions.
bool hasExtension(const char* extensions, const char* name) {
    if (!extensions) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

using SetDamageRegion = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint*, EGLint);

}  // namespace

AndroidGame::AndroidGame(GameHooks hooks, std::function<void()> finishActivity)
    : m_hooks(std::move(hooks)), m_finishActivity(std::move(finishActivity)) {}

// Covers an owner that never called destroy(); after an explicit call m_destroyed makes this one
// do nothing.
AndroidGame::~AndroidGame() {
    destroy();
}

void AndroidGame::start(const std::string& writablePath, const std::string& storagePath) {
    FileUtils* files = FileUtils::getInstance();
    if (writablePath.empty() || writablePath[0] != '/') {
        logError("Android: the writable folder '%s' is not absolute; settings stay unsaved",
                 writablePath.c_str());
    } else {
        if (!FileUtils::createDirectories(writablePath))
            logError("Android: cannot create the writable folder %s", writablePath.c_str());
        // Set even when the folder could not be created; that failure is only logged.
        files->setWritablePath(writablePath);
    }
    if (!storagePath.empty() && storagePath[0] == '/' && !FileUtils::createDirectories(storagePath))
        logError("Android: cannot create the storage folder %s", storagePath.c_str());
    logInfo("writable: %s", files->getWritablePath().c_str());
    logInfo("storage: %s", storagePath.c_str());
}

void AndroidGame::surfaceCreated() {
    if (m_destroyed)
        return;
    // The context the Java side made current is new, whatever came before it: everything
    // made in an older one is made again on first use.
    setCurrentGLContextId(nextGLContextId());
    // One renderer outlives all contexts; it must exist before chooseHowFramesAreKept(), which
    // dereferences it.
    if (!m_renderer) {
        m_renderer = std::make_unique<Renderer>();
        Director::getInstance()->setRenderer(m_renderer.get());
    }
    // The first context has nothing to put back. For later ones the new context id is already set
    // above, before the restore runs.
    if (m_hadContext) {
        const GpuObjects::Restored restored = GpuObjects::restoreAll();
        log(kTag, LogPriority::Info,
            "Android: GL context made again, %zu picture files to read again, %zu pictures made "
            "in memory put back",
            restored.files, restored.copies);
    }
    m_hadContext = true;
    chooseHowFramesAreKept();
}

void AndroidGame::chooseHowFramesAreKept() {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    const char* extensions = display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE
                                 ? eglQueryString(display, EGL_EXTENSIONS)
                                 : nullptr;
    const bool partialUpdate = hasExtension(extensions, "EGL_KHR_partial_update");
    // The buffer age alone is not enough: one of the two ways to tell EGL what changed must be
    // offered too, otherwise frames are drawn whole.
    m_bufferAge = hasExtension(extensions, "EGL_EXT_buffer_age") &&
                  (partialUpdate || hasExtension(extensions, "EGL_KHR_swap_buffers_with_damage"));
    m_setDamageRegion = m_bufferAge && partialUpdate
                            ? reinterpret_cast<void*>(eglGetProcAddress("eglSetDamageRegionKHR"))
                            : nullptr;
    m_renderer->setFullRedraw(!m_bufferAge);
    m_renderer->setBufferAge(0);
    if (m_setDamageRegion) {
        auto setDamage = reinterpret_cast<SetDamageRegion>(m_setDamageRegion);
        // Each box becomes four consecutive ints, and the count passed is of boxes, not ints: two
        // boxes give eight ints and a count of 2. Display and surface are asked for at call time,
        // so the listener holds nothing but the function pointer.
        m_renderer->setDamageListener([setDamage](const std::vector<PixelBox>& boxes) {
            std::vector<EGLint> rects;
            for (const PixelBox& box : boxes) {
                rects.insert(rects.end(), {box.x, box.y, box.width, box.height});
            }
            setDamage(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), rects.data(),
                      static_cast<EGLint>(boxes.size()));
        });
    } else {
        // The renderer survives a change of surface, so a listener set for an earlier one has to
        // be removed here.
        m_renderer->setDamageListener({});
    }
    logInfo("Android: %s",
            !m_bufferAge        ? "every frame drawn whole (no EGL buffer age with partial update "
                                  "or swap with damage)"
            : m_setDamageRegion ? "frames drawn where they changed (EGL buffer age, partial update)"
                                : "frames drawn where they changed (EGL buffer age)");
}

void AndroidGame::surfaceChanged(int width, int height) {
    if (m_destroyed)
        return;
    if (width <= 0 || height <= 0) {
        logError("Android: surface of %d x %d ignored", width, height);
        return;
    }
    Director* director = Director::getInstance();
    const Size frame(static_cast<float>(width), static_cast<float>(height));
    if (!m_launched) {
        // The view is in place before the delegate is made and launched, so the game's start code
        // can already ask for its size.
        director->setOpenGLView(View::create("Yumbelle", frame));
        m_delegate = m_hooks.makeDelegate ? m_hooks.makeDelegate() : nullptr;
        // A null delegate or a false return leaves m_launched false, and frames, touches, keys,
        // pause and resume then stay without effect.
        m_launched = m_delegate && m_delegate->applicationDidFinishLaunching();
        if (!m_launched) {
            logError("the game did not start");
            if (m_finishActivity)
                m_finishActivity();
        }
        return;
    }
    View* view = director->getOpenGLView();
    // A repeated call with an unchanged size does nothing. Otherwise the view is updated first, so
    // the hook sees the new frame size.
    if (view && !(view->getFrameSize() == frame)) {
        view->setFrameSize(frame);
        if (m_hooks.frameChanged)
            m_hooks.frameChanged();
        log(kTag, LogPriority::Info, "frame resized to %d x %d", width, height);
    }
}

void AndroidGame::drawFrame(int64_t nanoTime) {
    if (!m_launched || m_paused || m_destroyed)
        return;
    float dt = kFirstStep;
    // Nanoseconds to seconds, capped: 20,000,000 ns gives 0.02 s, a gap of 2 s gives 0.25 s. The
    // first frame, the first after a resume and a clock that went backwards use kFirstStep.
    if (m_lastFrameTime >= 0 && nanoTime >= m_lastFrameTime)
        dt = std::min(kLongestStep, static_cast<float>(nanoTime - m_lastFrameTime) * 1e-9f);
    // Stored before the animating check, so time spent with the Director stopped does not pile up
    // into one long step when it starts again.
    m_lastFrameTime = nanoTime;
    Director* director = Director::getInstance();
    if (!director->isAnimating())
        return;
    if (m_bufferAge) {
        // What the buffer drawn into next holds: the frame that many swaps ago (0: unknown).
        EGLint age = 0;
        if (!eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW),
                             EGL_BUFFER_AGE_EXT, &age))
            age = 0;
        m_renderer->setBufferAge(age);
    }
    director->mainLoop(dt);
    ++m_framesDrawn;
    // The end request may still stand on later frames; m_finishAsked lets it reach the activity
    // only once.
    if (director->isEndRequested() && !m_finishAsked) {
        m_finishAsked = true;
        if (m_finishActivity)
            m_finishActivity();
    }
}

void AndroidGame::touch(int action, int pointerId, float x, float y) {
    if (!m_launched || m_paused || m_destroyed || !std::isfinite(x) || !std::isfinite(y))
        return;
    Director* director = Director::getInstance();
    View* view = director->getOpenGLView();
    if (!view)
        return;
    TouchPhase phase;
    switch (action) {
        case kActionDown:
        case kActionPointerDown:
            // One finger at a time: another is ignored until the followed one is lifted.
            if (m_touchPointer >= 0)
                return;
            m_touchPointer = pointerId;
            phase = TouchPhase::Began;
            break;
        case kActionMove:
            phase = TouchPhase::Moved;
            break;
        case kActionUp:
        case kActionPointerUp:
            phase = TouchPhase::Ended;
            break;
        case kActionCancel:
            // A cancel ends the whole gesture, whichever finger it names.
            cancelTouch();
            return;
        default:
            return;
    }
    // Drops moves and lifts of fingers that are not followed. With finger 0 down, finger 1 going
    // down returns above and its lift stops here; a move with no finger followed stops here too.
    if (m_touchPointer < 0 || pointerId != m_touchPointer)
        return;
    // Cleared before the dispatch, so if a handler leads to cancelTouch(), no Cancelled follows
    // the Ended.
    if (phase == TouchPhase::Ended)
        m_touchPointer = -1;
    const Point inView(x, y);
    // Remembered because a later cancel brings no location of its own; cancelTouch() reports this
    // one.
    m_touchLocation = inView;
    director->getEventDispatcher()->dispatchTouch(phase, 0, view->convertToDesign(inView), inView);
}

// Does nothing without a followed finger, so a gesture gets at most one Cancelled and none after
// its end.
void AndroidGame::cancelTouch() {
    if (m_touchPointer < 0)
        return;
    m_touchPointer = -1;
    Director* director = Director::getInstance();
    if (View* view = director->getOpenGLView())
        director->getEventDispatcher()->dispatchTouch(
            TouchPhase::Cancelled, 0, view->convertToDesign(m_touchLocation), m_touchLocation);
}

// One call stands for a whole key stroke: press and release go out back to back.
void AndroidGame::key(int keyCode) {
    if (!m_launched || m_paused || m_destroyed)
        return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKeyPressed(keyCode);
    dispatcher->dispatchKeyReleased(keyCode);
}

void AndroidGame::pause() {
    if (!m_launched || m_paused || m_destroyed)
        return;
    // A finger down when the game leaves the screen never gets its end.
    cancelTouch();
    m_paused = true;
    // Runs before the copies are taken below, so pictures the game makes while going to the
    // background can be included.
    m_delegate->applicationDidEnterBackground();
    // The context may be lost before the resume; pictures made in memory (drawn into render
    // targets, recoloured, decoded thumbnails, text) exist nowhere else once uploaded, so a copy
    // is kept while the game is away (while the context is still current).
    const GpuObjects::Kept kept = GpuObjects::keepAll();
    if (kept.pictures > 0)
        log(kTag, LogPriority::Info,
            "Android: %zu pictures made in memory kept (%zu bytes) while paused", kept.pictures,
            kept.bytes);
}

void AndroidGame::resume() {
    if (!m_launched || !m_paused || m_destroyed)
        return;
    m_paused = false;
    // Taken at surface-created if the context was lost; not needed otherwise.
    GpuObjects::dropAllKept();
    // The time spent in the background is no frame time.
    m_lastFrameTime = -1;
    m_delegate->applicationWillEnterForeground();
}

void AndroidGame::destroy() {
    if (m_destroyed)
        return;
    // Set before the teardown, so a nested call to destroy() from a hook returns at once.
    m_destroyed = true;
    Director* director = Director::getInstance();
    director->reset();
    // The Director must let go of the bare pointer before m_renderer is reset below.
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
    if (m_hooks.ended)
        m_hooks.ended();
    m_delegate.reset();
    GpuObjects::dropAllKept();
    TextureCache::getInstance()->removeAllTextures();
    // Last: what went before deleted its GPU objects through the renderer's driver.
    m_renderer.reset();
    setCurrentGLContextId(0);
}

}  // namespace engine::android
