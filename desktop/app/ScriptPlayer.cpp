/*
 * Turns a list of parsed commands into calls on a ScriptTarget, one beforeFrame at a time. Each
 * call first advances the wait, tap or drag in progress, then starts further commands until one of
 * them takes up frames, a shot holds back later input, or the script ends. m_current points into
 * m_commands while a tap or drag runs, so that vector must not change during play.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

using engine::TouchPhase;
using Kind = ScriptCommand::Kind;

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, float frameSeconds)
    : m_commands(std::move(commands)), m_frameSeconds(frameSeconds) {}

// Rounds to the nearest frame: at 60 frames a second 0.5 s gives 30 and 0.005 s gives 0.
// m_frameSeconds must be above zero.
int ScriptPlayer::framesFor(float seconds) const {
    return static_cast<int>(std::lround(static_cast<double>(seconds) / m_frameSeconds));
}

bool ScriptPlayer::isFinished() const {
    if (m_ended)
        return true;
    if (m_next < m_commands.size())
        return false;
    // A wait that has counted down to zero owes nothing more, though m_active is only cleared by
    // the next beforeFrame; a tap or drag still owes its release.
    return m_active == Active::None || (m_active == Active::Wait && m_framesLeft == 0);
}

namespace {

// Commands that reach the game; a shot keeps these for the frame after its picture.
bool isInput(Kind kind) {
    switch (kind) {
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
        case Kind::Release:
        case Kind::Drag:
        case Kind::KeyBack:
        case Kind::Pause:
            return true;
        case Kind::Wait:
        case Kind::Shot:
        case Kind::Log:
        case Kind::Quit:
            return false;
    }
    return false;
}

}  // namespace

void ScriptPlayer::beforeFrame(ScriptTarget& target) {
    if (m_ended)
        return;
    if (m_active != Active::None && !continueActive(target))
        return;
    bool shotPending = false;
    while (!m_ended && m_active == Active::None && m_next < m_commands.size()) {
        const ScriptCommand& command = m_commands[m_next];
        // Leaves before m_next moves on, so the held input is the first command looked at next
        // frame. Waits and log markers after a shot still start in this one.
        if (shotPending && isInput(command.kind))
            break;
        shotPending = shotPending || command.kind == Kind::Shot;
        ++m_next;
        start(command, target);
    }
}

bool ScriptPlayer::continueActive(ScriptTarget& target) {
    switch (m_active) {
        case Active::Wait:
            // A wait of 3 frames starts with 2 left: the next two calls count down and hold the
            // script, the third lets the following command start.
            if (m_framesLeft > 0) {
                --m_framesLeft;
                return false;
            }
            break;
        case Active::Tap:
            target.touch(TouchPhase::Ended, m_current->from);
            break;
        case Active::Drag: {
            ++m_step;
            const float t = static_cast<float>(m_step) / static_cast<float>(m_steps);
            // The last step takes the end point itself, so float rounding cannot leave the drag
            // beside it.
            const engine::Point at = m_step == m_steps
                                         ? m_current->to
                                         : m_current->from + (m_current->to - m_current->from) * t;
            target.touch(TouchPhase::Moved, at);
            if (m_step < m_steps)
                return false;
            target.touch(TouchPhase::Ended, m_current->to);
            break;
        }
        case Active::None:
            break;
    }
    m_active = Active::None;
    m_current = nullptr;
    return true;
}

void ScriptPlayer::start(const ScriptCommand& command, ScriptTarget& target) {
    m_lastLine = command.line;
    switch (command.kind) {
        case Kind::Wait: {
            const int frames = framesFor(command.seconds);
            if (frames > 0) {
                // The coming frame is the first of the wait.
                m_active = Active::Wait;
                m_framesLeft = frames - 1;
            }
            break;
        }
        case Kind::Tap:
            target.touch(TouchPhase::Began, command.from);
            m_active = Active::Tap;
            m_current = &command;
            break;
        case Kind::Press:
            target.touch(TouchPhase::Began, command.from);
            break;
        case Kind::Move:
            target.touch(TouchPhase::Moved, command.from);
            break;
        case Kind::Release:
            target.touch(TouchPhase::Ended, command.from);
            break;
        case Kind::Drag:
            target.touch(TouchPhase::Began, command.from);
            m_active = Active::Drag;
            m_current = &command;
            m_step = 0;
            // At least one step, so a drag of zero seconds still moves and ends on the next call
            // and t never divides by zero.
            m_steps = std::max(1, framesFor(command.seconds));
            break;
        case Kind::KeyBack:
            target.keyBack();
            break;
        case Kind::Shot:
            target.shot(command.text);
            break;
        case Kind::Log:
            target.marker(command.text);
            break;
        case Kind::Pause:
            target.pause();
            break;
        case Kind::Quit:
            target.quit();
            m_ended = true;
            break;
    }
}

}  // namespace desktop
