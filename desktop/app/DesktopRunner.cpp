#include "DesktopRunner.h"

#include <cxxabi.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <typeinfo>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define YUMBELLE_LEAK_CHECK 1
#endif
#endif
#if !defined(YUMBELLE_LEAK_CHECK) && (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_LEAK__))
#define YUMBELLE_LEAK_CHECK 1
#endif
#if YUMBELLE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include "DemoScript.h"
#include "DesktopAdsBackend.h"
#include "DesktopFolders.h"
#include "DesktopPlatformServices.h"
#include "InputScript.h"
#include "ShownText.h"
#include "SoundProbe.h"
#include "StartAt.h"
#include "engine/app/ApplicationDelegate.h"
#include "engine/app/AudioPlayer.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/View.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/backend/sdl/SdlAudioPlayer.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlLibrary.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/GpuObjects.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace desktop {

namespace {

// Set while the program's globals are initialised, before main, so the time logged for the first
// frame includes the whole start-up.
const std::chrono::steady_clock::time_point s_processStart = std::chrono::steady_clock::now();

constexpr const char* kTitle = "Yumbelle";
// A frame that took longer than this (a debugger stop, a suspended laptop) counts as this long.
constexpr float kLongestStep = 0.25f;
// A frame of random play that has not returned in this long is a hang, and so is one of a
// script's, given room for the slowest builds: a sanitizer build on a loaded machine has taken
// more than 5 s for a frame that decodes a screen's pictures.
constexpr int64_t kMonkeyHangMs = 30000;
constexpr int64_t kScriptHangMs = 60000;
// The log kept in the game's own folder starts again (the old one kept beside it) past this.
constexpr long kDefaultLogLimit = 1L << 20;
// The exit status of a run that cannot be what was asked: no content, a script of another size.
constexpr int kUnusableRun = 2;

// The handler does no more than store a number in this type, which the language allows a signal
// handler to write; the loop and the end of run() read it.
volatile std::sig_atomic_t s_stopSignal = 0;

// The sound device and the GL context a run left for the exit to close (see
// setKeepAudioUntilExit).
engine::SdlAudioPlayer* s_audioKeptUntilExit = nullptr;
engine::HeadlessGLContext* s_contextKeptUntilExit = nullptr;

// The frame-statistics stage of the frames drawn while one scene fades into another.
constexpr const char* kFadeStage = "fade";
// The stage of a frame in which one scene gave way to another at once (or the first came),
// the frame that draws the new screen whole: a transition of one frame.
constexpr const char* kCutStage = "cut";

bool isFading(const engine::Director* director) {
    return dynamic_cast<const engine::TransitionFade*>(director->getRunningScene()) != nullptr;
}

// Keeps which signal came, for the exit status 128 + N a shell expects.
void onStopSignal(int signal) {
    s_stopSignal = signal;
}

bool isBlankEnv(const char* value) {
    return !value || !*value;
}

// `text` is the single argument, so `format` must hold exactly one %s.
void logInfo(const char* format, const char* text) {
    engine::log(engine::kGameLogTag, engine::LogPriority::Info, format, text);
}

// A line of the program's own for the player (where its files are), kept in the log too.
void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    logInfo("%s", text.c_str());
}

std::string className(const void* object, const std::type_info& type) {
    if (!object)
        return "none";
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Two frame sizes of one shape give the same design points, so a script fits both.
bool sameShape(int width, int height, int otherWidth, int otherHeight) {
    return static_cast<int64_t>(width) * otherHeight == static_cast<int64_t>(otherWidth) * height;
}

// "" when `folder` holds a content pack to read, else why not.
std::string contentProblem(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return "not a folder";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::strerror(errno);
    bool empty = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty ? "the folder is empty" : "";
}

}  // namespace

std::chrono::steady_clock::time_point processStartTime() {
    return s_processStart;
}

void exitProcess(int status) {
    std::fflush(nullptr);
#if YUMBELLE_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

// A given script always wins. Otherwise the demo plays when headless was asked for, or when
// neither an X11 nor a Wayland display is named, since no player could then give input.
bool shouldPlayDemo(const DesktopOptions& options, const char* display, const char* wayland) {
    if (!options.scriptPath.empty())
        return false;
    return options.headless || (isBlankEnv(display) && isBlankEnv(wayland));
}

DesktopRunner::DesktopRunner(DesktopOptions options) : m_options(std::move(options)) {}

DesktopRunner::~DesktopRunner() {
    shutDown();
}

int DesktopRunner::run(engine::ApplicationDelegate& app) {
    m_quit = false;
    m_failed = false;
    m_framesDrawn = 0;
    s_stopSignal = 0;
    m_demo = m_options.monkeyEvents == 0 &&
             shouldPlayDemo(m_options, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    m_headless = m_options.headless || m_demo || m_options.monkeyEvents > 0;
    if (!prepareRunFolder() || !openLog())
        return 1;
    if (!m_runFolder.empty() && !m_demo)
        say("this run keeps its files in " + m_runFolder);
    if (!checkContent())
        return kUnusableRun;
    if (const int status = prepareScript())
        return status;
    if (!m_options.frameStatsFile.empty() &&
        !m_frameStats.open(m_options.frameStatsFile, static_cast<uint64_t>(m_options.width) *
                                                         static_cast<uint64_t>(m_options.height))) {
        engine::logError("cannot open the frame statistics file %s: %s",
                         m_options.frameStatsFile.c_str(), std::strerror(errno));
        return 1;
    }
    m_app = &app;
    if (m_options.monkeyEvents > 0)
        m_monkey = std::make_unique<Monkey>(m_options.monkeySeed, m_options.monkeyEvents);
    prepareFolders();
    if (m_script || m_monkey)
        engine::Clock::setFixed({kScriptEpochSeconds, 0});
    if (!openSurface()) {
        shutDown();
        return 1;
    }
    // A hangup (the terminal closed) ends the run as the other stop signals do: after the frame
    // under way, so a save it started is finished.
    const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction action {};
    struct sigaction old[3]{};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < 3; ++i)
        ::sigaction(stopSignals[i], &action, &old[i]);

    StartPoint start;
    const bool jump = !m_options.startAt.empty() && parseStartPoint(m_options.startAt, start);
    if (app.applicationDidFinishLaunching() && (!jump || startAt(start))) {
        loop();
        engine::log(engine::kGameLogTag, engine::LogPriority::Info,
                    "last frame ended, monotonic clock %.3f ms",
                    std::chrono::duration<double, std::milli>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
    } else {
        engine::logError("the game did not start");
        m_failed = true;
    }

    for (size_t i = 0; i < 3; ++i)
        ::sigaction(stopSignals[i], &old[i], nullptr);
    m_frameStats.finish();
    if (m_monkey)
        reportMonkey();
    shutDown();
    if (m_demo) {
        say("demo screenshots in " + m_demoShotsFolder +
            (m_runFolder.empty() ? "" : ", the game's files and log beside them"));
    }
    std::fflush(stdout);
    if (s_stopSignal) {
        // The run ended cleanly but did not finish: say so the way a shell expects.
        engine::logWarn("stopped by signal %d", static_cast<int>(s_stopSignal));
        return 128 + static_cast<int>(s_stopSignal);
    }
    return m_failed ? 1 : 0;
}

bool DesktopRunner::prepareRunFolder() {
    m_runFolder.clear();
    // A headless run is a test, a benchmark or the demo: unless told otherwise it keeps what it
    // writes to itself, away from the player's pictures and settings.
    const bool demoShots = m_demo && m_options.shotsDir.empty();
    const bool files =
        m_headless && (m_options.storageDir.empty() || m_options.writableDir.empty());
    if (!demoShots && !files)
        return true;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") +
                          (m_demo ? "/yumbelle-demo-XXXXXX" : "/yumbelle-run-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        engine::logError("cannot make a temporary folder for this run (%s): %s", pattern.c_str(),
                         std::strerror(errno));
        return false;
    }
    m_runFolder = pattern;
    return true;
}

bool DesktopRunner::openLog() {
    engine::setConsolePriority(m_options.verbose ? engine::LogPriority::Verbose
                                                 : engine::LogPriority::Warn);
    std::string path = m_options.logFile;
    if (path.empty()) {
        // Every line goes to a log of the game's own folder; the console has what a player needs.
        std::string folder = absoluteFolder(m_options.writableDir);
        if (folder.empty())
            folder = m_headless ? m_runFolder + "/writable" : defaultWritableFolder();
        if (!engine::FileUtils::createDirectories(folder)) {
            engine::logError("cannot create the writable folder %s", folder.c_str());
            return false;
        }
        path = folder + (folder.back() == '/' ? "" : "/") + "yumbelle.log";
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && info.st_size > kDefaultLogLimit)
            std::rename(path.c_str(), (path + ".old").c_str());
    }
    if (!engine::setLogFile(path)) {
        engine::logError("cannot open the log file %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    logInfo("log: %s", path.c_str());
    return true;
}

bool DesktopRunner::checkContent() {
    const std::string content = absoluteFolder(m_options.contentDir.empty() ? defaultContentFolder()
                                                                            : m_options.contentDir);
    const std::string problem = contentProblem(content);
    if (problem.empty())
        return true;
    engine::logError("no content pack in '%s' (%s): give the pack's folder with --content",
                     shownToken(content).c_str(), problem.c_str());
    return false;
}

int DesktopRunner::prepareScript() {
    m_script.reset();
    if (m_options.scriptPath.empty() && !m_demo)
        return 0;
    const InputScript script =
        m_demo ? InputScript::parse(demoScriptText()) : InputScript::load(m_options.scriptPath);
    if (!script.isValid()) {
        engine::logError("%s", script.error().c_str());
        return 1;
    }
    const std::string what = m_demo ? "the demo" : "the script";
    const int width = m_options.width;
    const int height = m_options.height;
    if (script.width() == 0) {
        engine::logWarn(
            "%s does not say the size it was written for (a first line 'size "
            "WxH'): its coordinates are taken as they stand at %dx%d",
            what.c_str(), width, height);
    } else if (!sameShape(script.width(), script.height(), width, height)) {
        // Its coordinates would land elsewhere on this shape: nothing is played.
        engine::logError("%s is written for %dx%d, not for --size %dx%d: play it at its own size",
                         what.c_str(), script.width(), script.height(), width, height);
        return kUnusableRun;
    }
    m_script = std::make_unique<ScriptPlayer>(script.commands(), kFixedStep);
    return 0;
}

void DesktopRunner::prepareFolders() {
    // Absolute, because the game reads its files through the content root: a relative root
    // would be joined to itself, and a relative writable folder read from inside the content.
    const std::string content = absoluteFolder(m_options.contentDir.empty() ? defaultContentFolder()
                                                                            : m_options.contentDir);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setContentRoot(content);
    std::string writable = absoluteFolder(m_options.writableDir);
    if (writable.empty())
        writable = m_headless ? m_runFolder + "/writable" : defaultWritableFolder();
    if (!engine::FileUtils::createDirectories(writable))
        engine::logError("cannot create the writable folder %s", writable.c_str());
    files->setWritablePath(writable);

    m_shotsFolder = m_options.shotsDir.empty() ? "." : m_options.shotsDir;
    m_demoShotsFolder.clear();
    if (m_demo) {
        if (m_options.shotsDir.empty())
            m_shotsFolder = m_runFolder;
        m_demoShotsFolder = m_shotsFolder;
    }

    // The game reads its favourites back through the content root too.
    std::string storage = absoluteFolder(m_options.storageDir);
    if (storage.empty())
        storage =
            m_headless ? m_runFolder + "/storage" : DesktopPlatformServices::defaultStorageRoot();
    DesktopAdsBackend::install();
    DesktopPlatformServices* services = DesktopPlatformServices::install();
    services->setStorageRoot(storage);
    services->setWritablePath(files->getWritablePath());
    logInfo("content: %s", files->getContentRoot().c_str());
    logInfo("writable: %s", files->getWritablePath().c_str());
    logInfo("storage: %s", storage.c_str());
}

bool DesktopRunner::openSurface() {
    engine::Size frame;
    if (m_headless) {
        m_headlessContext = engine::HeadlessGLContext::create(m_options.width, m_options.height);
        if (!m_headlessContext)
            return false;
        frame = {static_cast<float>(m_options.width), static_cast<float>(m_options.height)};
    } else {
        m_window = engine::SdlWindow::create(kTitle, m_options.width, m_options.height);
        if (!m_window)
            return false;
        m_input = std::make_unique<engine::SdlInput>(*m_window);
        m_input->setPointerEnabled(!m_script);
        m_input->setLifeEventsEnabled(!m_script);
        frame = m_window->getDrawableSize();
    }
    if (m_headless) {
        // Nothing is heard from a headless run: its dummy device opens when the game first
        // calls for a sound, after the first frame, or never.
        m_deferredAudio = std::make_unique<DeferredAudioPlayer>(true);
        engine::AudioPlayer::setInstance(m_deferredAudio.get());
    } else {
        openSound();
    }
    if (m_audio) {
        engine::AudioPlayer::setInstance(m_audio.get());
        logInfo("sound: SDL driver %s", m_audio->getDriverName().c_str());
    }
    m_renderer = std::make_unique<engine::Renderer>();
    m_renderer->setFullRedraw(m_options.fullRedraw);
    m_renderer->setShowDamage(m_options.showDamage);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(m_renderer.get());
    director->setOpenGLView(engine::View::create(kTitle, frame));
    return true;
}

void DesktopRunner::openSound() {
    // Where nothing can play, the sound library is not sent looking: it would print its own
    // lines about every device it cannot find.
    if (mayHaveSound(soundPlaces())) {
        m_audio = engine::SdlAudioPlayer::open(false);
    } else {
        engine::logWarn("no sound device or sound server found: the game plays silently");
        m_audio = engine::SdlAudioPlayer::open(true);
    }
}

void DesktopRunner::noteFrame() {
    m_watchedFrame = m_framesDrawn + 1;
    m_watchedLine = m_script ? m_script->lastLine() : 0;
    // The screen: the running scene and the topmost layer it holds (a cooking step, a dialog).
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Node* layer = nullptr;
    if (scene) {
        for (const engine::Node* child : scene->getChildren()) {
            if (dynamic_cast<const engine::Layer*>(child))
                layer = child;
        }
    }
    if (scene == m_watchedScene && layer == m_watchedLayer)
        return;
    m_watchedScene = scene;
    m_watchedLayer = layer;
    std::string screen = scene ? className(scene, typeid(*scene)) : "no scene";
    if (layer)
        screen += " / " + className(layer, typeid(*layer));
    std::lock_guard<std::mutex> lock(m_watchedMutex);
    m_watchedScreen = std::move(screen);
}

void DesktopRunner::loop() {
    engine::Director* director = engine::Director::getInstance();
    bool firstFrameLogged = false;
    auto last = std::chrono::steady_clock::now();
    // Random play and scripts: a frame that has not returned in time is a hang, and the run
    // fails, saying where it stood.
    std::atomic<int64_t> frameStart{0};
    const bool watching = m_monkey != nullptr || m_script != nullptr;
    const int64_t hangMs = m_hangLimitMs > 0 ? m_hangLimitMs
                           : m_monkey        ? kMonkeyHangMs
                                             : kScriptHangMs;
    m_watchedScene = m_watchedLayer = nullptr;
    // The loop's end wakes the watchdog at once rather than after its next look.
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stop = false;
    std::thread watchdog;
    if (watching) {
        watchdog = std::thread([&, hangMs] {
            const auto look = std::chrono::milliseconds(std::min<int64_t>(200, hangMs / 4 + 1));
            std::unique_lock<std::mutex> lock(stopMutex);
            while (!stopped.wait_for(lock, look, [&stop] { return stop; })) {
                const int64_t start = frameStart;
                if (start == 0 || nowMs() - start <= hangMs)
                    continue;
                std::string screen;
                {
                    std::lock_guard<std::mutex> lock(m_watchedMutex);
                    screen = m_watchedScreen;
                }
                const std::string line = m_watchedLine > 0
                                             ? "script line " + std::to_string(m_watchedLine)
                                             : std::string("no script line yet");
                engine::logError("%s: frame %llu has not returned in %lld s (screen %s, %s)",
                                 m_monkey ? "monkey" : "script",
                                 static_cast<unsigned long long>(m_watchedFrame.load()),
                                 static_cast<long long>(hangMs / 1000), screen.c_str(),
                                 m_monkey ? "random play" : line.c_str());
                std::_Exit(3);
            }
        });
    }
    while (!m_quit && !s_stopSignal) {
        if (m_window)
            pumpWindowEvents();
        if (m_quit)
            break;
        if (m_frameHook)
            m_frameHook(m_framesDrawn);
        if (m_script)
            m_script->beforeFrame(*this);
        if (m_monkey && director->isEndRequested() && !m_monkey->isFinished()) {
            // The player left through the exit question: start again, so every event is played.
            ++m_restarts;
            if (m_restartHook)
                m_restartHook();
            // The reset took the ads and platform back ends away; the program installs them.
            prepareFolders();
            if (!m_app->applicationDidFinishLaunching()) {
                engine::logError("monkey: the game did not start again");
                m_failed = true;
                break;
            }
        }
        if (m_monkey) {
            if (m_monkey->isFinished())
                break;
            m_monkey->beforeFrame();
        }
        // Random play's own input may end the game (the back key out of the last scene): it
        // starts again at the top of the next frame instead.
        if (director->isEndRequested() && !m_monkey)
            break;

        const auto now = std::chrono::steady_clock::now();
        float dt = kFixedStep;
        if (!m_script && !m_monkey && !m_headless)
            dt = std::min(kLongestStep, std::chrono::duration<float>(now - last).count());
        last = now;

        if (!director->isAnimating()) {
            // In the background nothing is drawn; wait for the window to come back.
            for (const std::string& file : m_pendingShots) {
                engine::logError("shot: nothing is drawn while the game is paused, %s not saved",
                                 file.c_str());
                m_failed = true;
            }
            m_pendingShots.clear();
            if (m_window)
                SDL_WaitEventTimeout(nullptr, 100);
            if (m_script && m_script->isFinished())
                break;
            continue;
        }
        if (watching)
            noteFrame();
        frameStart = nowMs();
        // A frame that began or ended in a fade between scenes is counted as the fade's.
        bool fading = isFading(director);
        // Before the first frame nothing is on the screen, whatever scene is to run.
        const engine::Scene* sceneBefore =
            m_framesDrawn == 0 ? nullptr : director->getRunningScene();
        const auto loopStart = std::chrono::steady_clock::now();
        if (m_window)
            m_renderer->setBufferAge(m_window->beginFrame());
        director->mainLoop(dt);
        const auto loopEnd = std::chrono::steady_clock::now();
        fading = fading || isFading(director);
        const bool cut = !fading && director->getRunningScene() != sceneBefore;
        frameStart = 0;
        if (m_monkey)
            m_monkey->noteScreens();
        if (m_script || m_monkey)
            engine::Clock::advance(std::llround(static_cast<double>(dt) * 1e6));
        ++m_framesDrawn;
        if (!firstFrameLogged) {
            firstFrameLogged = true;
            // The monotonic clock too: the program's own start comes after the libraries are
            // loaded, which a caller that started the process can count as well.
            const auto drawn = std::chrono::steady_clock::now();
            const double ms =
                std::chrono::duration<double, std::milli>(drawn - s_processStart).count();
            engine::log(
                engine::kGameLogTag, engine::LogPriority::Info,
                "first frame drawn %.1f ms after start, monotonic clock %.3f ms", ms,
                std::chrono::duration<double, std::milli>(drawn.time_since_epoch()).count());
        }
        takeShots();
        const auto flushStart = std::chrono::steady_clock::now();
        // A frame that changed nothing drew nothing: the last picture stays, unflushed, unswapped.
        const bool drawn = !m_renderer->wasLastFrameSkipped();
        if (m_headlessContext && drawn) {
            // Nothing swaps an offscreen frame, and some drivers keep queueing its work (and
            // its memory) until something makes them finish it.
            m_renderer->getDriver().flushCommands();
        }
        if (m_window && drawn)
            m_window->swapBuffers();
        if (m_frameStats.isOpen())
            recordFrame(now, loopStart, loopEnd, flushStart,
                        fading ? kFadeStage
                        : cut  ? kCutStage
                               : nullptr);
        if (m_window) {
            if (!m_script) {
                // Without vertical sync the loop would spin; keep to the game's frame interval.
                const auto interval =
                    std::chrono::duration<double>(director->getAnimationInterval());
                const auto spent = std::chrono::steady_clock::now() - now;
                if (spent < interval)
                    std::this_thread::sleep_for(interval - spent);
            }
        }
        if ((director->isEndRequested() && !m_monkey) || (m_script && m_script->isFinished()))
            break;
    }
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        stop = true;
    }
    stopped.notify_one();
    if (watchdog.joinable())
        watchdog.join();
}

void DesktopRunner::reportMonkey() const {
    engine::Director* director = engine::Director::getInstance();
    std::string screens;
    for (const std::string& screen : m_monkey->screens())
        screens += (screens.empty() ? "" : " ") + screen;
    std::printf("monkey seed %u: %ld events played in %llu frames, %d restarts\n",
                m_options.monkeySeed, m_monkey->played(),
                static_cast<unsigned long long>(m_framesDrawn), m_restarts);
    std::printf("monkey screens (%zu): %s\n", m_monkey->screens().size(), screens.c_str());
    const Monkey::Kept& kept = m_monkey->kept();
    std::printf(
        "monkey kept: %zu favourites saved, %zu deleted; %zu album pictures saved, %zu "
        "deleted\n",
        kept.favouritesSaved, kept.favouritesDeleted, kept.albumSaved, kept.albumDeleted);
    std::printf("monkey live: %zu nodes, %zu textures (%zu cached), %zu listeners\n",
                engine::Node::getLiveCount(), engine::Texture::getLiveCount(),
                engine::TextureCache::getInstance()->getTextureCount(),
                director->getEventDispatcher()->getListenerCount());
    std::fflush(stdout);
}

void DesktopRunner::recordFrame(std::chrono::steady_clock::time_point frameStart,
                                std::chrono::steady_clock::time_point loopStart,
                                std::chrono::steady_clock::time_point loopEnd,
                                std::chrono::steady_clock::time_point flushStart,
                                const char* transition) {
    using Ms = std::chrono::duration<double, std::milli>;
    const auto end = std::chrono::steady_clock::now();
    FrameSample sample;
    sample.drawMs = m_renderer->getLastFrameDrawMs();
    sample.updateMs = std::max(0.0, Ms(loopEnd - loopStart).count() - sample.drawMs);
    sample.flushMs = Ms(end - flushStart).count();
    sample.frameMs = Ms(end - frameStart).count();
    sample.drawCalls = m_renderer->getDrawCallCount();
    sample.pixels = m_renderer->getPixelsDrawn();
    sample.damagedPixels = m_renderer->getLastDamagedPixels();
    sample.skipped = m_renderer->wasLastFrameSkipped();
    // Read after the frame's time is taken: where the memory peak is reached, frame by frame.
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        sample.peakResidentKiB = static_cast<uint64_t>(usage.ru_maxrss);
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const std::type_info* type = scene ? &typeid(*scene) : nullptr;
    if (type != m_statsSceneType || m_statsSceneName.empty()) {
        m_statsSceneType = type;
        m_statsSceneName = scene ? className(scene, *type) : "-";
    }
    sample.scene = m_statsSceneName;
    if (transition)
        m_frameStats.addTo(transition, sample);
    else
        m_frameStats.add(sample);
}

// Empties the whole queue before the frame, so input that has piled up takes effect in the same
// step.
void DesktopRunner::pumpWindowEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (m_input->handle(event)) {
            case engine::SdlInput::Outcome::Quit:
                m_quit = true;
                break;
            case engine::SdlInput::Outcome::FrameResized:
                frameResized();
                break;
            case engine::SdlInput::Outcome::None:
                break;
        }
    }
}

void DesktopRunner::frameResized() {
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Size drawable = m_window->getDrawableSize();
    // A size of zero is ignored, as it would leave the view no area to fit into, and an unchanged
    // size causes neither work nor a log line.
    if (!view || drawable.width <= 0.f || drawable.height <= 0.f ||
        view->getFrameSize() == drawable)
        return;
    // The design size stays what the game chose at start; the view keeps that area whole and
    // centred in the new frame.
    view->setFrameSize(drawable);
    engine::log(engine::kGameLogTag, engine::LogPriority::Info, "frame resized to %.0f x %.0f",
                static_cast<double>(drawable.width), static_cast<double>(drawable.height));
}

// With the default folder ".", "a.png" becomes "./a.png"; an absolute name ignores the shots
// folder.
std::string DesktopRunner::resolveShot(const std::string& file) const {
    if (!file.empty() && file[0] == '/')
        return file;
    return m_shotsFolder + "/" + file;
}

engine::RefPtr<engine::Image> DesktopRunner::readFrame() {
    return m_headlessContext ? m_headlessContext->readImage() : m_window->readFrame();
}

bool DesktopRunner::frameDrawnWholeIsTheSame(const engine::Image* frame) {
    // Drawing the scene again changes nothing of the game: no update, no action, no schedule
    // runs. Drawn whole over the frame, it leaves the picture every later frame builds on as a
    // full redraw would have left it.
    const bool full = m_renderer->isFullRedraw();
    m_renderer->setFullRedraw(true);
    engine::Director::getInstance()->drawScene();
    m_renderer->setFullRedraw(full);
    const engine::RefPtr<engine::Image> whole = readFrame();
    return frame && whole && frame->getWidth() == whole->getWidth() &&
           frame->getHeight() == whole->getHeight() && frame->getDataLen() == whole->getDataLen() &&
           std::memcmp(frame->getData(), whole->getData(), frame->getDataLen()) == 0;
}

void DesktopRunner::takeShots() {
    if (m_pendingShots.empty())
        return;
    engine::RefPtr<engine::Image> frame = readFrame();
    const bool same = !m_options.checkShots || frameDrawnWholeIsTheSame(frame.get());
    for (const std::string& file : m_pendingShots) {
        const std::string path = resolveShot(file);
        if (!same) {
            engine::logError(
                "shot: %s drawn only where it changed differs from the frame drawn whole",
                path.c_str());
            m_failed = true;
        }
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0)
            engine::FileUtils::createDirectories(path.substr(0, slash));
        if (frame && frame->saveToFile(path, true)) {
            logInfo("shot: %s", path.c_str());
        } else {
            engine::logError("shot: cannot save %s", path.c_str());
            m_failed = true;
        }
    }
    m_pendingShots.clear();
}

void DesktopRunner::shutDown() {
    engine::Director* director = engine::Director::getInstance();
    if (m_renderer || m_headlessContext || m_window) {
        director->reset();
        director->setRenderer(nullptr);
        director->setOpenGLView(nullptr);
    }
    m_renderer.reset();
    if (m_deferredAudio) {
        engine::AudioPlayer::setInstance(nullptr);
        m_audio = m_deferredAudio->release();
        m_deferredAudio.reset();
    }
    if (m_audio) {
        engine::AudioPlayer::setInstance(nullptr);
        if (m_keepAudioUntilExit && !s_audioKeptUntilExit) {
            m_audio->stopAllEffects();
            m_audio->stopBackgroundMusic();
            s_audioKeptUntilExit = m_audio.release();
        } else {
            m_audio.reset();
        }
    }
    m_input.reset();
    m_window.reset();
    if (m_headlessContext && m_keepAudioUntilExit && !s_contextKeptUntilExit)
        s_contextKeptUntilExit = m_headlessContext.release();
    m_headlessContext.reset();
    if (m_script)
        engine::Clock::useSystemClock();
    m_script.reset();
    m_pendingShots.clear();
}

// Sends the point both in design coordinates and converted to the frame. The touch number is
// always 0, so a script plays with a single finger.
void DesktopRunner::touch(engine::TouchPhase phase, const engine::Point& designPoint) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    const engine::Point inView = view ? view->convertToFrame(designPoint) : designPoint;
    director->getEventDispatcher()->dispatchTouch(phase, 0, designPoint, inView);
}

// Press and release are sent in one call, with no frame between them.
void DesktopRunner::keyBack() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKeyPressed(engine::kKeyCodeBack);
    dispatcher->dispatchKeyReleased(engine::kKeyCodeBack);
}

// Only queues the name; takeShots() saves the picture once the coming frame has been drawn.
void DesktopRunner::shot(const std::string& file) {
    m_pendingShots.push_back(file);
}

void DesktopRunner::marker(const std::string& text) {
    logInfo("script: %s", text.c_str());
    // A marker whose text names a stage also sets the stage for the frame statistics; other texts
    // are just logged.
    const std::string stage = stageOfLogLine(text);
    if (!stage.empty())
        m_frameStats.setStage(stage);
}

void DesktopRunner::pause() {
    m_app->applicationDidEnterBackground();
    if (m_headlessContext) {
        const engine::GpuObjects::Kept kept = engine::GpuObjects::keepAll();
        m_headlessContext.reset();
        m_headlessContext = engine::HeadlessGLContext::create(m_options.width, m_options.height);
        if (!m_headlessContext) {
            engine::logError("pause: no GL context could be made again; the run stops");
            m_failed = true;
            m_quit = true;
            return;
        }
        const engine::GpuObjects::Restored restored = engine::GpuObjects::restoreAll();
        engine::log(engine::kGameLogTag, engine::LogPriority::Info,
                    "pause: GL context lost and made again, %zu pictures made in memory kept (%zu "
                    "bytes) and put back, %zu picture files to read again",
                    kept.pictures, kept.bytes, restored.files);
    }
    engine::GpuObjects::dropAllKept();
    m_app->applicationWillEnterForeground();
}

void DesktopRunner::quit() {
    m_quit = true;
}

}  // namespace desktop
