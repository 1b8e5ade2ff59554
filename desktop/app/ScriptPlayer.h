// Plays an input script frame by frame: before each frame it carries out the commands that are
// due, so a run with the same script and the same fixed step is the same run. A shot pictures
// the frame as its line finds it: input on the lines after it waits for the next frame.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "InputScript.h"
#include "engine/event/EventDispatcher.h"

namespace desktop {

// What a script can do to the running program.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void touch(engine::TouchPhase phase, const engine::Point& designPoint) = 0;
    virtual void keyBack() = 0;
    // Saves the frame drawn next: the one the commands before the shot lead into, drawn before
    // any later line's input reaches the game.
    virtual void shot(const std::string& file) = 0;
    virtual void marker(const std::string& text) = 0;
    // The game goes to the background and comes back, as a phone's pause and resume.
    virtual void pause() {}
    virtual void quit() = 0;
};

class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptCommand> commands, float frameSeconds);

    // Carries out what is due before the next frame.
    void beforeFrame(ScriptTarget& target);
    // True once every command has had its effect (a pending tap release still counts as work).
    bool isFinished() const;
    // Frames a wait or drag of this length lasts.
    int framesFor(float seconds) const;
    // The script's line of the command started last (0 before the first).
    int lastLine() const { return m_lastLine; }

private:
    enum class Active { None, Wait, Tap, Drag };

    // Advances the command in progress; true when it is done and the next may start this frame.
    bool continueActive(ScriptTarget& target);
    void start(const ScriptCommand& command, ScriptTarget& target);

    std::vector<ScriptCommand> m_commands;
    float m_frameSeconds;
    size_t m_next = 0;
    bool m_ended = false;
    Active m_active = Active::None;
    const ScriptCommand* m_current = nullptr;
    int m_framesLeft = 0;
    int m_step = 0;
    int m_steps = 0;
    int m_lastLine = 0;
};

}  // namespace desktop
