// Tests with a real window on a private X server; skipped where Xvfb cannot start.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DesktopRunner.h"
#include "DesktopTestApp.h"
#include "XvfbServer.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "support/LoadedLibraries.h"
#include "support/TempFolder.h"

using desktoptest::DesktopTestApp;

namespace {

// Gives each test its own X server and temporary folder. The environment depends on the server's
// display, so it is set up after the server and taken down before it.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // The screen is larger than the biggest window used here, 1920 x 1080. When the server
        // cannot start, the pointer is null and why holds the reason.
        m_server = desktoptest::XvfbServer::start(2000, 1200, why);
        if (!m_server)
            GTEST_SKIP() << "no display for the window tests: " << why;
        m_environment = std::make_unique<desktoptest::DisplayEnvironment>(m_server->display());
    }
    void TearDown() override {
        // Pictures the test decoded after the run are still in the pool.
        engine::AutoreleasePool::getInstance().drain();
        // After a skip TearDown still runs and both pointers are null; resetting them then does
        // nothing.
        m_environment.reset();
        m_server.reset();
    }

    // Headless stays off and no script is set, so with a display present the runner opens its
    // window and does not play the demo.
    desktop::DesktopOptions options(int width, int height) const {
        desktop::DesktopOptions o;
        o.width = width;
        o.height = height;
        o.contentDir = YUMBELLE_CONTENT_DIR;
        o.writableDir = m_folder + "/writable";
        o.storageDir = m_folder + "/storage";
        o.shotsDir = m_folder + "/shots";
        return o;
    }

    std::unique_ptr<desktoptest::XvfbServer> m_server;
    std::unique_ptr<desktoptest::DisplayEnvironment> m_environment;
    TempFolder m_temp{"desktop-window-test"};
    std::string m_folder = m_temp.path();
};

// Puts a left button event straight into SDL's queue, which copies it, so no real pointer is
// needed. The position is in window pixels from the top-left. The last argument is the mouse id,
// by which SDL marks presses it made from touches.
void pushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// Finger positions are fractions of the window: 0.25 across 1920 pixels is 480. The fixed ids make
// a press and its release belong to the same finger.
void pushFinger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = 1;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void pushWindow(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

TEST_F(DesktopWindowTest, OpensDrawsTakesAClickAndCloses) {
    DesktopTestApp app;
    desktop::DesktopRunner runner(options(1920, 1080));
    int pass = 0;
    int closeAt = -1;
    bool resized = false;
    engine::Size designAfterResize;
    // The hook plays the user's part: each call is one pass, and each case queues the events of
    // one moment, which take effect when the runner next reads SDL's queue. The hook has to go on
    // being called while the window is minimised, or pass 8 would not come to restore it.
    runner.setFrameHook([&](uint64_t) {
        switch (++pass) {
            case 1:
                // SDL loads the X11 and D-Bus libraries itself and unloads them when it quits;
                // kept loaded, their known leaks keep the names that tell them apart from ours.
                testsupport::keepLoadedLibraries();
                break;
            case 3:
                // A press SDL made up from a touch screen is dropped; the real one counts.
                pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
                pushMouse(SDL_MOUSEBUTTONDOWN, 960, 540);
                // One touch at a time: a finger while the mouse is down is ignored.
                pushFinger(SDL_FINGERDOWN, 0.9f, 0.9f);
                break;
            case 4:
                pushMouse(SDL_MOUSEBUTTONUP, 970, 540);
                pushFinger(SDL_FINGERUP, 0.9f, 0.9f);
                break;
            case 5:
                pushFinger(SDL_FINGERDOWN, 0.25f, 0.5f);
                pushFinger(SDL_FINGERUP, 0.25f, 0.5f);
                pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
                pushKey(SDL_KEYUP, SDLK_ESCAPE);
                pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
                pushKey(SDL_KEYUP, SDLK_AC_BACK);
                break;
            case 6:
                // Losing focus and being minimised arrive together but must count as one move to
                // the background, and the pair in pass 8 as one return.
                pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
                pushWindow(SDL_WINDOWEVENT_MINIMIZED);
                break;
            case 8:
                pushWindow(SDL_WINDOWEVENT_RESTORED);
                pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case 10:
                SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1200, 600);
                break;
            default:
                break;
        }
        // A resize is not immediate on X11, so the view is asked on each later pass until it shows
        // the new size. After 600 passes the window is closed anyway, so that the test fails and
        // does not hang.
        if (pass > 10 && !resized) {
            const engine::View* view = engine::Director::getInstance()->getOpenGLView();
            resized = view->getFrameSize() == engine::Size(1200.f, 600.f);
            if (resized) {
                designAfterResize = view->getDesignResolutionSize();
                // The window's centre is still the design area's centre.
                pushMouse(SDL_MOUSEBUTTONDOWN, 600, 300);
                pushMouse(SDL_MOUSEBUTTONUP, 600, 300);
                // Two more passes leave time for the click to be delivered before the window
                // closes.
                closeAt = pass + 2;
            } else if (pass > 600) {
                closeAt = pass;
            }
        }
        if (pass == closeAt)
            pushWindow(SDL_WINDOWEVENT_CLOSE);
    });
    ASSERT_EQ(runner.run(app), 0);
    EXPECT_GT(runner.getFramesDrawn(), 3u);
    // The app noted this at launch, so the later resize does not change it.
    EXPECT_EQ(app.frameSize, engine::Size(1920.f, 1080.f));

    ASSERT_TRUE(resized) << "the window never took its new size";
    // The design size the game chose stays; the view fits it whole, centred, into the new frame.
    EXPECT_NEAR(designAfterResize.width, 1137.78f, 0.01f);
    EXPECT_NEAR(designAfterResize.height, 640.f, 0.01f);

    // The mouse press and release, the finger's press and release in pass 5, and the click after
    // the resize. The made-up press at (10, 10) and the finger at 0.9 leave no record.
    ASSERT_EQ(app.touches.size(), 6u);
    // 1920 x 1080 shows a 1137.78 x 640 design area: window pixels divide by 1.6875.
    EXPECT_NEAR(app.touches[0].location.x, 960.f / 1.6875f, 0.01f);
    EXPECT_NEAR(app.touches[0].location.y, 320.f, 0.01f);
    EXPECT_EQ(app.touches[1].phase, engine::TouchPhase::Ended);
    EXPECT_NEAR(app.touches[1].location.x, 970.f / 1.6875f, 0.01f);
    EXPECT_EQ(app.touches[2].phase, engine::TouchPhase::Began);
    EXPECT_NEAR(app.touches[2].location.x, 480.f / 1.6875f, 0.01f);
    EXPECT_NEAR(app.touches[2].location.y, 320.f, 0.01f);
    EXPECT_EQ(app.touches[3].phase, engine::TouchPhase::Ended);
    EXPECT_NEAR(app.touches[4].location.x, 1137.78f / 2.f, 0.01f);
    EXPECT_NEAR(app.touches[4].location.y, 320.f, 0.01f);
    // Escape and the back key both reach the app as code 6.
    EXPECT_EQ(app.keys,
              (std::vector<std::string>{"pressed 6", "released 6", "pressed 6", "released 6"}));
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(DesktopWindowTest, ProgramPlaysAScriptInAWindow) {
    const std::string script = m_folder + "/run.script";
    // Still frames after the tap draw nothing: the window shows the frame it kept.
    std::ofstream(script) << "wait 0.2\ntap 480 320\nwait 0.5\nshot window.png\nquit\n";
    const std::string content = YUMBELLE_CONTENT_DIR;
    std::vector<std::string> arguments = {
        YUMBELLE_PROGRAM, "--size",  "800x600",           "--script",      script,
        "--content",      content,   "--writable",        m_folder + "/w", "--storage",
        m_folder + "/s",  "--shots", m_folder + "/shots", "--log",         m_folder + "/run.log"};
    // A cross build's program runs under the emulator its tests run under.
    const std::string emulator = YUMBELLE_PROGRAM_EMULATOR;
    if (!emulator.empty())
        arguments.insert(arguments.begin(), emulator);
    // Under the sanitizers the program's leak check would name the system libraries SDL unloads
    // at exit; the program's own memory is checked by the in-process window test.
    std::vector<std::string> environment;
    std::string sanitizer = "detect_leaks=0";
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("ASAN_OPTIONS=", 0) == 0)
            sanitizer = variable.substr(13) + ":" + sanitizer;
        else
            environment.push_back(variable);
    }
    environment.push_back("ASAN_OPTIONS=" + sanitizer);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    auto run = [&argv, &envp] {
        const pid_t pid = fork();
        if (pid == 0) {
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    };
    ASSERT_TRUE(run());
    const std::string log = readFile(m_folder + "/run.log");
    EXPECT_NE(log.find("SdlWindow: frames are kept in"), std::string::npos) << log;
    engine::RefPtr<engine::Image> image =
        engine::Image::createWithFile(m_folder + "/shots/window.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 800);
    EXPECT_EQ(image->getHeight(), 600);
    size_t lit = 0;
    for (size_t i = 0; i < image->getDataLen(); i += 4)
        lit += image->getData()[i] | image->getData()[i + 1] | image->getData()[i + 2] ? 1 : 0;
    EXPECT_GT(lit, image->getDataLen() / 8) << "the window showed almost nothing";

    // SDL's context through EGL rather than GLX: the window keeps its frames in whichever way
    // that context offers (buffer age, or the framebuffer object) and shows the same picture.
    const std::string windowShot = readFile(m_folder + "/shots/window.png");
    envp.insert(envp.end() - 1, const_cast<char*>("SDL_VIDEO_X11_FORCE_EGL=1"));
    ASSERT_TRUE(run());
    EXPECT_NE(readFile(m_folder + "/run.log").find("SdlWindow: frames are kept in"),
              std::string::npos);
    EXPECT_TRUE(readFile(m_folder + "/shots/window.png") == windowShot);

    // The same frames drawn headless give the same picture.
    argv.insert(argv.end() - 1, const_cast<char*>("--headless"));
    ASSERT_TRUE(run());
    EXPECT_TRUE(readFile(m_folder + "/shots/window.png") == windowShot);
}

}  // namespace
