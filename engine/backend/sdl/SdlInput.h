// Turns SDL's events into the engine's: the mouse and fingers become one touch at a time,
// Escape and the back key become the back key, and minimising or losing focus sends the
// application to the background.
#pragma once

#include <SDL_events.h>

#include "engine/base/Math.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

class SdlWindow;

class SdlInput {
public:
    enum class Outcome { None, Quit, FrameResized };

    explicit SdlInput(SdlWindow& window) : m_window(window) {}

    Outcome handle(const SDL_Event& event);

    // Scripted runs turn real pointer input and window focus off, so that only the script
    // drives them.
    void setPointerEnabled(bool enabled) { m_pointerEnabled = enabled; }
    void setLifeEventsEnabled(bool enabled) { m_lifeEventsEnabled = enabled; }
    bool isInBackground() const { return m_inBackground; }

private:
    enum class Source { None, Mouse, Finger };

    void handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    void handleMouseMotion(const SDL_MouseMotionEvent& motion);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    Outcome handleWindow(const SDL_WindowEvent& window);
    // From the window system's units (mouse) to frame pixels.
    Point mouseToFrame(int x, int y) const;
    void sendTouch(TouchPhase phase, const Point& framePixel);
    void cancelTouch();
    void enterBackground();
    void enterForeground();

    SdlWindow& m_window;
    bool m_pointerEnabled = true;
    bool m_lifeEventsEnabled = true;
    bool m_inBackground = false;
    Source m_source = Source::None;
    SDL_TouchID m_touchDevice = 0;
    SDL_FingerID m_finger = 0;
    Point m_lastFramePixel;
};

}  // namespace engine
