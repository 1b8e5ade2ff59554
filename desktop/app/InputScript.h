// A text file of input for a repeatable run: one command a line, coordinates in design points
// (origin bottom-left), times in seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace desktop {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Press, Move, Release, Drag, KeyBack, Shot, Log, Quit };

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

    // Parses the whole text before anything runs; on failure the commands are empty and
    // error() is "script:LINE: message".
    static InputScript parse(const std::string& text);
    static InputScript load(const std::string& path);

    bool isValid() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::vector<ScriptCommand>& commands() const { return m_commands; }

private:
    std::vector<ScriptCommand> m_commands;
    std::string m_error;
};

}  // namespace desktop
