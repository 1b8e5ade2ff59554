// A small stand-in for the game behind the desktop runner: adapts the design size to the frame
// the way the game does (the whole 960 x 640 area shown, the design size taking the frame's
// aspect), fills the window, and records every touch, key and life event it receives. A marker
// square follows the touch so that screenshots show where input went.
#pragma once

#include <string>
#include <vector>

#include "engine/app/ApplicationDelegate.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/event/EventDispatcher.h"

namespace engine {
class LayerColor;
}

namespace desktoptest {

struct TouchRecord {
    engine::TouchPhase phase;
    engine::Point location;
    engine::Point locationInView;
};

class DesktopTestApp : public engine::ApplicationDelegate {
public:
    static constexpr float kMarkerSide = 60.f;
    static constexpr engine::Color4B kBackground{40, 90, 160, 255};
    static constexpr engine::Color4B kMarker{250, 200, 40, 255};

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    engine::Size frameSize;
    engine::Size designSize;
    std::vector<TouchRecord> touches;
    // Touches claimed by the square in the top-right corner of the design size.
    std::vector<engine::Point> cornerHits;
    // "pressed 6", "released 6".
    std::vector<std::string> keys;

private:
    engine::LayerColor* m_marker = nullptr;
};

}  // namespace desktoptest
