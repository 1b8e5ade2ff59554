/*
 * Sets up a controlled game for one test and then drives it by hand. The constructor pins the
 * clock, resets the game's process-wide state, and puts the temporary folders, the recording audio
 * and the platform services in place before the view and the screen adapter. From then on step
 * moves the clock and the director together, and advance, tap and drag build on it. The single
 * touch calls and the back key dispatch their event at once and run no frame. The destructor
 * resets the shared state again for the next test.
 */
#include "support/GameHarness.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <ostream>

#include "Classes/AdapterScreen.h"
#include "Classes/ProcessState.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "DesktopPlatformServices.h"
#include "engine/app/AudioPlayer.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/View.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

void PrintTo(const Point& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

}  // namespace engine

LogCapture::LogCapture() {
    // The sink captures this object's address, so the destructor must replace it before m_lines is
    // gone.
    engine::setLogSink([this](const char*, engine::LogPriority, const std::string& line) {
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    engine::setLogSink(nullptr);
}

size_t LogCapture::count(const std::string& line) const {
    return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line));
}

bool LogCapture::containsSubstring(const std::string& part) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

int LogCapture::indexOf(const std::string& line) const {
    const auto it = std::find(m_lines.begin(), m_lines.end(), line);
    return it == m_lines.end() ? -1 : static_cast<int>(it - m_lines.begin());
}

namespace {

// A fixed start of the clock: 2023-11-14 22:13:20 UTC.
constexpr int64_t kStartSeconds = 1700000000;

}  // namespace

GameHarness::GameHarness(const engine::Size& frameSize) {
    engine::Clock::setFixed({kStartSeconds, 0});

    m_root = std::make_unique<TempFolder>("yumbelle-test");
    m_writablePath = m_root->path() + "/writable/";
    m_storagePath = m_root->path() + "/storage/";
    engine::FileUtils::createDirectories(m_writablePath);
    engine::FileUtils::createDirectories(m_storagePath);

    resetGameProcessState();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(YUMBELLE_CONTENT_DIR);
    files->setWritablePath(m_writablePath);
    engine::AudioPlayer::setInstance(&m_audio);

    m_platform = std::make_unique<DesktopPlatformServices>();
    m_platform->setStorageRoot(m_storagePath);
    m_platform->setWritablePath(m_writablePath);
    SystemFunctionManager::getInstance()->setBackend(m_platform.get());

    engine::Director* d = director();
    d->setOpenGLView(engine::View::create("test", frameSize));
    AdapterScreen::getInstance()->setUpScreenAdapter(960.f, 640.f);
    // Drops the lines logged by the setup above, so that a test counts only its own.
    m_log.clear();
}

GameHarness::~GameHarness() {
    // Runs while m_audio and m_platform are still alive, since members go only after this body.
    resetGameProcessState();
    // Whatever is still in the pool would be released in the next test, among its state.
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    // A non-fatal check, so the drain and the rest of the teardown still run when it fails.
    EXPECT_EQ(pool.size(), 0u) << "objects left in the autorelease pool after the test's reset";
    pool.drain();
    engine::AudioPlayer::setInstance(nullptr);
    engine::FileUtils::getInstance()->reset();
    engine::Clock::useSystemClock();
    m_root.reset();
}

engine::Director* GameHarness::director() const {
    return engine::Director::getInstance();
}

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Integer division gives 16666 microseconds, so 60 frames move the clock by 999960. It
        // moves before the loop runs, so the frame already sees its new time.
        engine::Clock::advance(1000000 / 60);
        director()->mainLoop(kFrame);
    }
}

void GameHarness::advance(float seconds) {
    // The small subtraction keeps a rounding error from adding a frame: 72.0001 still gives 72,
    // while 0.11 s, about 6.6 frames, gives 7.
    step(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)));
}

void GameHarness::touchDown(const engine::Point& at, int id) {
    director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, id, at);
}

void GameHarness::touchMove(const engine::Point& at, int id) {
    director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Moved, id, at);
}

void GameHarness::touchUp(const engine::Point& at, int id) {
    director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, id, at);
}

void GameHarness::tap(const engine::Point& at) {
    touchDown(at);
    step();
    touchUp(at);
    step();
}

void GameHarness::drag(const engine::Point& from, const engine::Point& to, int moves) {
    touchDown(from);
    step();
    for (int i = 1; i <= moves; ++i) {
        // Goes from 1/moves to 1, so the last move lands on the end point before the release. With
        // no moves the division is never reached.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        touchMove(from + (to - from) * t);
        step();
    }
    touchUp(to);
    step();
}

void GameHarness::pressBack() {
    director()->getEventDispatcher()->dispatchKeyReleased(engine::kKeyCodeBack);
}

engine::Node* GameHarness::find(std::initializer_list<int> tagPath, engine::Node* root) const {
    engine::Node* node = root ? root : director()->getRunningScene();
    for (int tag : tagPath) {
        // Tested before each lookup, so a missing running scene or a gap midway ends the walk. An
        // empty path returns the start node itself.
        if (!node)
            return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}
