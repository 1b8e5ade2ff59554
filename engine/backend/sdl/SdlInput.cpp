/*
 * Translates SDL events into engine touches, back key events and application life calls, and tells
 * the caller when to quit or adapt to a new frame size. The engine gets one touch at a time:
 * m_source records whether the mouse or a finger owns it, and input from anything else is ignored
 * until it ends. Positions are converted to drawable pixels here and to design coordinates just
 * before dispatch.
 */
#include "engine/backend/sdl/SdlInput.h"

#include "engine/app/ApplicationDelegate.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace engine {

namespace {

// The engine sees a single finger; every touch carries this id.
constexpr int kTouchId = 0;

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

}  // namespace

SdlInput::Outcome SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return Outcome::Quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            return handleWindow(event.window);
        // These two come from the system and act whether or not life events are enabled for the
        // window.
        case SDL_APP_DIDENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            enterForeground();
            break;
        default:
            break;
    }
    return Outcome::None;
}

// Mouse positions come in window units, which on high-density screens are larger than pixels. With
// a window 800 wide and a drawable 1600 wide, x = 100 becomes 200. A window size of zero gives a
// scale of 1 instead of a division by zero.
Point SdlInput::mouseToFrame(int x, int y) const {
    const Size window = m_window.getWindowSize();
    const Size drawable = m_window.getDrawableSize();
    const float sx = window.width > 0.f ? drawable.width / window.width : 1.f;
    const float sy = window.height > 0.f ? drawable.height / window.height : 1.f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void SdlInput::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
    // Presses SDL made up from a finger would arrive twice; the finger event is the real one.
    if (!m_pointerEnabled || button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return;
    const Point at = mouseToFrame(button.x, button.y);
    // A press starts a touch only when nobody owns one, and a release ends it only if the mouse
    // began it, so a click during a finger touch has no effect.
    if (down && m_source == Source::None) {
        m_source = Source::Mouse;
        sendTouch(TouchPhase::Began, at);
    } else if (!down && m_source == Source::Mouse) {
        sendTouch(TouchPhase::Ended, at);
        m_source = Source::None;
    }
}

// Moves without a held button have no touch to belong to and are dropped.
void SdlInput::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (!m_pointerEnabled || motion.which == SDL_TOUCH_MOUSEID || m_source != Source::Mouse)
        return;
    sendTouch(TouchPhase::Moved, mouseToFrame(motion.x, motion.y));
}

// Finger positions are fractions of the window: 0.25 on a drawable 1600 wide is pixel 400. Touches
// SDL makes up from the mouse are skipped, as the mouse events already cover them.
void SdlInput::handleFinger(const SDL_TouchFingerEvent& finger) {
    if (!m_pointerEnabled || finger.touchId == SDL_MOUSE_TOUCHID)
        return;
    const Size drawable = m_window.getDrawableSize();
    const Point at{finger.x * drawable.width, finger.y * drawable.height};
    if (finger.type == SDL_FINGERDOWN) {
        if (m_source != Source::None)
            return;
        m_source = Source::Finger;
        // Finger ids are told apart together with their device, so both are kept and compared. A
        // second finger is ignored until this one lifts.
        m_touchDevice = finger.touchId;
        m_finger = finger.fingerId;
        sendTouch(TouchPhase::Began, at);
        return;
    }
    if (m_source != Source::Finger || finger.touchId != m_touchDevice ||
        finger.fingerId != m_finger)
        return;
    if (finger.type == SDL_FINGERMOTION) {
        sendTouch(TouchPhase::Moved, at);
    } else {
        sendTouch(TouchPhase::Ended, at);
        m_source = Source::None;
    }
}

void SdlInput::handleKey(const SDL_KeyboardEvent& key, bool down) {
    // A held key sends repeated presses; the game gets just the first.
    if (key.repeat)
        return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (isBackKey(key.keysym.sym)) {
        if (down)
            dispatcher->dispatchKeyPressed(kKeyCodeBack);
        else
            dispatcher->dispatchKeyReleased(kKeyCodeBack);
    } else if (key.keysym.sym == SDLK_F11 && down) {
        m_window.toggleFullscreen();
    }
}

SdlInput::Outcome SdlInput::handleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Outcome::Quit;
        // SDL sends this for every change of size, whether by the user or by the program, so the
        // fullscreen switch is covered too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Outcome::FrameResized;
        case SDL_WINDOWEVENT_MINIMIZED:
        // Minimizing can bring both events; enterBackground lets only the first through.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (m_lifeEventsEnabled)
                enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (m_lifeEventsEnabled)
                enterForeground();
            break;
        default:
            break;
    }
    return Outcome::None;
}

void SdlInput::sendTouch(TouchPhase phase, const Point& framePixel) {
    Director* director = Director::getInstance();
    View* view = director->getOpenGLView();
    if (!view)
        return;
    // Remembered because a cancelled touch has no event of its own to take a position from.
    m_lastFramePixel = framePixel;
    director->getEventDispatcher()->dispatchTouch(phase, kTouchId,
                                                  view->convertToDesign(framePixel), framePixel);
}

// Ends the touch at its last known place. With the source cleared, a release that still arrives
// later is ignored.
void SdlInput::cancelTouch() {
    if (m_source == Source::None)
        return;
    sendTouch(TouchPhase::Cancelled, m_lastFramePixel);
    m_source = Source::None;
}

// Background and foreground calls reach the application in strict turns, since m_inBackground
// drops repeats. The touch is cancelled before the application is told, so the game has let go of
// it by then.
void SdlInput::enterBackground() {
    if (m_inBackground)
        return;
    m_inBackground = true;
    // A finger held down while the window goes away never comes up.
    cancelTouch();
    if (ApplicationDelegate* app = ApplicationDelegate::getCurrent())
        app->applicationDidEnterBackground();
}

// Does nothing unless enterBackground ran before, so gaining focus alone is no return to the
// foreground.
void SdlInput::enterForeground() {
    if (!m_inBackground)
        return;
    m_inBackground = false;
    if (ApplicationDelegate* app = ApplicationDelegate::getCurrent())
        app->applicationWillEnterForeground();
}

}  // namespace engine
