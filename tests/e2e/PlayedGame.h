// A whole game played through the desktop program's runner with the game's own application
// delegate, headless, from a script, in a child process of its own, so that every game starts
// from a fresh process as a player's does. What the child saw comes back as a record: the
// scenes frame by frame, a snapshot of the screen at every checkpoint of the script, the log,
// the scenes released, the exit status and the screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameScript.h"
#include "engine/base/Math.h"

namespace e2e {

// The state after a frame, kept where it differs from the frame before.
struct FrameState {
    uint64_t frame = 0;
    // The running scene by kind and number ("Home#1"), a fade as "Fade>Game#3".
    std::string scene;
    // The director's stack, bottom first, comma-separated.
    std::string stack;
    bool wait = false;
    int dialogs = 0;
};

class Checkpoint {
public:
    std::string name;
    uint64_t frame = 0;
    std::map<std::string, std::string> properties;

    bool has(const std::string& key) const { return properties.count(key) > 0; }
    // A missing key adds a failure naming it and gives "" (or zero).
    std::string text(const std::string& key) const;
    double number(const std::string& key) const;
    engine::Rect rect(const std::string& key) const;
    engine::Point point(const std::string& key) const;
    bool flag(const std::string& key) const { return number(key) != 0.0; }
};

struct GameRecord {
    ScreenShape shape;
    // What the runner returned (the program's exit status), -1 when the record never ended.
    int status = -1;
    // How the child process ended: "exit 0", "signal 11", ...
    std::string processEnd;
    uint64_t framesDrawn = 0;
    std::vector<FrameState> states;
    std::vector<Checkpoint> checkpoints;
    // Scene ids ("Game#3") with the frame after which the game no longer held them.
    std::vector<std::pair<std::string, uint64_t>> released;
    std::vector<std::string> log;
    // Log lines at warning level or above.
    std::vector<std::string> problems;
    std::string shotsFolder;

    bool reached(const std::string& checkpoint) const;
    // The checkpoint, or an empty one after adding a failure.
    const Checkpoint& at(const std::string& checkpoint) const;
    // The frames [first, last] in which an ad wait was on the stage.
    std::vector<std::pair<uint64_t, uint64_t>> waits() const;
    // Waits that began after the first checkpoint and before the second.
    std::vector<std::pair<uint64_t, uint64_t>> waitsBetween(const std::string& from,
                                                            const std::string& to) const;
    // The first frame whose running scene starts with `scene`, at or after `from`; 0 if none.
    uint64_t firstFrameShowing(const std::string& scene, uint64_t from = 0) const;
    bool wasReleased(const std::string& sceneId) const;
    // The frame states and checkpoints, for failure messages.
    std::string timeline() const;
    std::string path(const std::string& shot) const { return shotsFolder + "/" + shot; }
};

// The scene kind of an id: "Home#2" gives "Home".
std::string kindOf(const std::string& sceneId);
// Scene ids of a comma-separated list, by kind: "Home#1,Game#3" gives "Home,Game".
std::string kindsOf(const std::string& sceneIds);

// Owns a temporary folder (writable, storage, shots) for the games played through it, and
// removes it when it goes.
class GamePlayer {
public:
    GamePlayer();
    ~GamePlayer();
    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;

    // Plays the script on the shape; `run` names the run's own folders, so one player can play
    // several games (each from a fresh writable folder). The content is the built pack unless
    // another folder is given. Every shot is checked against the same frame drawn whole: a shot
    // that differs fails the game (status 1, and the log line among its problems).
    GameRecord play(const ScreenShape& shape, const Script& script, const std::string& run,
                    const std::string& contentDir = YUMBELLE_CONTENT_DIR);
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
    int m_owner = 0;
};

}  // namespace e2e
