// The desktop program: opens a window (or a headless GL context), installs sound, launches the
// game through its application delegate and drives the director's frame loop, with input from
// the window or from a script.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "DeferredAudioPlayer.h"
#include "DesktopOptions.h"
#include "FrameStats.h"
#include "Monkey.h"
#include "ScriptPlayer.h"

#include "engine/base/RefPtr.h"

namespace engine {
class ApplicationDelegate;
class HeadlessGLContext;
class Image;
class SdlAudioPlayer;
class SdlInput;
class SdlWindow;
class Renderer;
}  // namespace engine

namespace desktop {

// The run plays the built-in demo headless when it has no script and either no window was
// asked for or there is no display to open one on.
bool shouldPlayDemo(const DesktopOptions& options, const char* display, const char* wayland);

class DesktopRunner : private ScriptTarget {
public:
    // Scripted runs step by this and read a clock that starts here, so that they repeat.
    static constexpr float kFixedStep = 1.f / 60.f;
    static constexpr int64_t kScriptEpochSeconds = 1577836800;

    explicit DesktopRunner(DesktopOptions options);
    ~DesktopRunner() override;
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // The program sets this when the process ends after the run (see exitProcess): the run's
    // scenes still leave as usual, but the sound device is left open, since closing it waits for
    // its thread to drain (two buffers' time), and the headless GL context is left as it is,
    // since destroying it frees every GL object and compiled shader one by one, milliseconds of
    // work that the end of the process does at once.
    void setKeepAudioUntilExit(bool keep) { m_keepAudioUntilExit = keep; }
    // Called on every pass of the frame loop after the window's events are handled, with the
    // number of frames drawn so far (passes while the game is in the background draw nothing).
    void setFrameHook(std::function<void(uint64_t frame)> hook) { m_frameHook = std::move(hook); }
    // How long a frame of a script or of random play may take before the run is taken for hung
    // and ends with status 3 (0: the program's own limits).
    void setHangLimitMs(int64_t limit) { m_hangLimitMs = limit; }
    // Random play only: puts the process back as it starts, before the game is launched again
    // after it ended through its exit question.
    void setRestartHook(std::function<void()> hook) { m_restartHook = std::move(hook); }

    // Runs until the window closes, the script ends or the game ends; returns the exit status
    // (0; 1 when the run could not start or a screenshot could not be saved; 2 when there is no
    // content pack or the script was written for another size; 128 + the signal when SIGINT,
    // SIGTERM or SIGHUP stopped it).
    int run(engine::ApplicationDelegate& app);

    // Where the demo wrote its screenshots ("" when no demo ran).
    const std::string& getDemoShotsFolder() const { return m_demoShotsFolder; }
    // The temporary folder of a headless run not told where to keep its files, or of the demo
    // ("" when the run has none).
    const std::string& getRunFolder() const { return m_runFolder; }
    uint64_t getFramesDrawn() const { return m_framesDrawn; }

private:
    bool prepareRunFolder();
    bool openLog();
    bool checkContent();
    int prepareScript();
    void prepareFolders();
    void openSound();
    void noteFrame();
    bool openSurface();
    void loop();
    void pumpWindowEvents();
    void frameResized();
    // `transition`: the stage of a fade or a cut between scenes the frame belongs to, else null
    // (the script's stage).
    void recordFrame(std::chrono::steady_clock::time_point frameStart,
                     std::chrono::steady_clock::time_point loopStart,
                     std::chrono::steady_clock::time_point loopEnd,
                     std::chrono::steady_clock::time_point flushStart, const char* transition);
    void takeShots();
    engine::RefPtr<engine::Image> readFrame();
    // Draws the frame again whole and says whether it is byte for byte `frame` (--check-shots).
    bool frameDrawnWholeIsTheSame(const engine::Image* frame);
    void shutDown();
    std::string resolveShot(const std::string& file) const;

    void touch(engine::TouchPhase phase, const engine::Point& designPoint) override;
    void keyBack() override;
    void shot(const std::string& file) override;
    void marker(const std::string& text) override;
    // Headless, the GL context is lost and made again while the game is away, as a phone may.
    void pause() override;
    void quit() override;

    DesktopOptions m_options;
    bool m_demo = false;
    bool m_headless = false;
    std::unique_ptr<ScriptPlayer> m_script;
    std::unique_ptr<Monkey> m_monkey;
    engine::ApplicationDelegate* m_app = nullptr;
    std::function<void()> m_restartHook;
    int m_restarts = 0;
    void reportMonkey() const;
    std::string m_shotsFolder;
    std::string m_demoShotsFolder;
    std::string m_runFolder;
    // What the hang watchdog tells: the frame under way, its screen and the script's line.
    std::atomic<uint64_t> m_watchedFrame{0};
    std::atomic<int> m_watchedLine{0};
    std::mutex m_watchedMutex;
    std::string m_watchedScreen;
    const void* m_watchedScene = nullptr;
    const void* m_watchedLayer = nullptr;
    std::unique_ptr<engine::HeadlessGLContext> m_headlessContext;
    std::unique_ptr<engine::SdlWindow> m_window;
    std::unique_ptr<engine::SdlInput> m_input;
    std::unique_ptr<engine::SdlAudioPlayer> m_audio;
    // A headless run's sound, opened on its first use (see DeferredAudioPlayer).
    std::unique_ptr<DeferredAudioPlayer> m_deferredAudio;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::function<void(uint64_t)> m_frameHook;
    std::vector<std::string> m_pendingShots;
    bool m_quit = false;
    bool m_failed = false;
    uint64_t m_framesDrawn = 0;
    FrameStats m_frameStats;
    // The running scene's class in the last frame recorded, and its name.
    const std::type_info* m_statsSceneType = nullptr;
    std::string m_statsSceneName;
    bool m_keepAudioUntilExit = false;
    int64_t m_hangLimitMs = 0;
};

// When the process started, as near as the program can tell.
std::chrono::steady_clock::time_point processStartTime();

// Ends the process after its last run with this status, at once: the standard streams and the
// log file are flushed (the game writes its settings and pictures when they change, so nothing
// else is pending), and memory, the GL driver and the libraries' own clean-up are left to the
// system. Under the leak checker, the check runs first, as it would at a normal exit.
[[noreturn]] void exitProcess(int status);

}  // namespace desktop
