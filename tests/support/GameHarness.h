// What every game test stands on: a fresh director with a view of a chosen frame size and the
// screen adapter run on it, fixed time steps, a fixed clock, recording audio, temporary writable
// and storage folders, input in design points, nodes found by tag path, and the log captured.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/RecordingAudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "support/TempFolder.h"

namespace engine {
class Director;
class Node;

// Readable points and sizes in test failures.
void PrintTo(const Point& point, std::ostream* out);
void PrintTo(const Size& size, std::ostream* out);
}  // namespace engine

class DesktopPlatformServices;

// Collects the log lines sent while it is alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    // Lines equal to `line`.
    size_t count(const std::string& line) const;
    bool contains(const std::string& line) const { return count(line) > 0; }
    bool containsSubstring(const std::string& part) const;
    // Where `line` first appears, or -1.
    int indexOf(const std::string& line) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

class GameHarness {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // The frame size of the device in pixels; the adapter lays the 960 x 640 design on it.
    explicit GameHarness(const engine::Size& frameSize = engine::Size(960.f, 640.f));
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::Director* director() const;

    // Runs frames of 1/60 s; the clock moves on with them.
    void step(int frames = 1);
    // Runs whole frames until at least `seconds` have passed.
    void advance(float seconds);

    // Touches in design points (window coordinates, as the adapter's positions are).
    void touchDown(const engine::Point& at, int id = 0);
    void touchMove(const engine::Point& at, int id = 0);
    void touchUp(const engine::Point& at, int id = 0);
    // Down and up at one point, with a frame between.
    void tap(const engine::Point& at);
    // Down at `from`, `moves` moves along the straight line, up at `to`, a frame after each.
    void drag(const engine::Point& from, const engine::Point& to, int moves = 8);
    // The Android back key (Escape on the desktop), released.
    void pressBack();

    // Follows child tags from `root` (the running scene when null); null where one is missing.
    engine::Node* find(std::initializer_list<int> tagPath, engine::Node* root = nullptr) const;

    engine::RecordingAudioPlayer& audio() { return m_audio; }
    LogCapture& log() { return m_log; }
    // Both end in "/".
    const std::string& writablePath() const { return m_writablePath; }
    const std::string& storagePath() const { return m_storagePath; }

private:
    LogCapture m_log;
    engine::RecordingAudioPlayer m_audio;
    std::unique_ptr<TempFolder> m_root;
    std::string m_writablePath;
    std::string m_storagePath;
    std::unique_ptr<DesktopPlatformServices> m_platform;
};
