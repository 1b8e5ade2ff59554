// A text file of input for a repeatable run: one command a line, coordinates in design points
// (origin bottom-left), times in seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace desktop {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Press, Move, Release, Drag, KeyBack, Shot, Log, Pause, Quit };

    Kind kind = Kind::Wait;
    int line = 0;
    engine::Point from;
    engine::Point to;
    float seconds = 0.f;
    // The file of a shot or the text of a log marker.
    std::string text;
};

class InputScript {
public:
    // The longest wait or drag accepted, so that a typing slip cannot stall a run for days.
    static constexpr float kMaxSeconds = 3600.f;
    // The largest script file read; a longer one (or a device that never ends) is refused.
    static constexpr long kMaxBytes = 8L << 20;

    // Parses the whole text before anything runs; on failure the commands are empty and
    // error() is "script:LINE: message".
    static InputScript parse(const std::string& text);
    // Reads a regular file of at most kMaxBytes (never a device, FIFO or folder) and parses it.
    static InputScript load(const std::string& path);

    bool isValid() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::vector<ScriptCommand>& commands() const { return m_commands; }
    // The frame size the script was written for, from its first line ("size 960x640"); its
    // coordinates are design points of that size. 0 x 0 when the script does not say.
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::vector<ScriptCommand> m_commands;
    int m_width = 0;
    int m_height = 0;
    std::string m_error;
};

}  // namespace desktop
