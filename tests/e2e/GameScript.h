// The screen shapes the whole games are played on, the design-point arithmetic of the screen
// adapter worked out independently for each, and a builder for the desktop program's input
// scripts. A checkpoint is a log line the played game answers with a snapshot of its screen.
#pragma once

#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace e2e {

struct ScreenShape {
    int width = 960;
    int height = 640;

    // "2340x1080".
    std::string name() const;
    // Pixels per design point: the whole 960 x 640 area fits, scaled uniformly.
    float scale() const;
    // The design resolution: the frame's aspect, one side exactly 960 or 640.
    engine::Size design() const;
    // Where the 960 x 640 area's bottom-left corner lies in the window.
    engine::Point offset() const;
    // A point of the centred 960 x 640 area in window design points.
    engine::Point inArea(float x, float y) const;
};

void PrintTo(const ScreenShape& shape, std::ostream* out);

// 3:2, 16:9, 4:3 and a tall 20:9 phone.
const std::vector<ScreenShape>& screenShapes();

// Readable test names: "S2340x1080".
std::string shapeTestName(const ScreenShape& shape);

class Script {
public:
    static constexpr const char* kCheckPrefix = "check ";

    Script& wait(float seconds);
    Script& tap(const engine::Point& at);
    Script& keyBack();
    // Pressed at `from`, moved every frame for `seconds`, released at `to`.
    Script& drag(const engine::Point& from, const engine::Point& to, float seconds);
    Script& press(const engine::Point& at);
    Script& move(const engine::Point& to);
    Script& release(const engine::Point& at);
    // The frame as this line finds it, saved under the run's shots folder; input on the next
    // lines reaches the game after the picture is drawn.
    Script& shot(const std::string& file);
    // A snapshot of the game taken when the script reaches this line.
    Script& check(const std::string& name);
    Script& log(const std::string& text);
    // The game to the background and back; headless, its GL context is lost meanwhile.
    Script& pause();
    Script& append(const Script& other);

    std::string text() const { return m_text.str(); }
    // The script up to and with the checkpoint `name`; the whole script when it has none.
    Script upTo(const std::string& name) const;

private:
    std::ostringstream m_text;
};

}  // namespace e2e
