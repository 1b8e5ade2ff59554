#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ChooseLayer.h"
#include "Classes/Dialog.h"
#include "Classes/EatLayer.h"
#include "Classes/FavLayer.h"
#include "Classes/HomeLayer.h"
#include "Classes/LoadingScene.h"
#include "Classes/recipes/IceCreamFlavours.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "DesktopAdsBackend.h"
#include "ScriptPlayer.h"
#include "WholeGames.h"
#include "engine/app/AudioPlayer.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/backend/android/AndroidNatives.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "support/Jvm.h"

namespace {

using jnitest::Jvm;
using Calls = std::vector<std::string>;

constexpr int kWidth = 480;
constexpr int kHeight = 320;
// Frame pixels (top-left origin) of design points on the 480 x 320 surface (half scale).
constexpr float kPlayX = 494.5f / 2;
// Design points count y upwards from the bottom of a 640-high picture, frame pixels downwards from
// the top. So 284 becomes 640 - 284 = 356, halved to 178; x needs only the halving, 494.5 to
// 247.25.
constexpr float kPlayY = (640.f - 284.f) / 2;
// Values of Android's MotionEvent actions. The two pointer actions stand for a finger going down
// or up while another one is on the screen.
constexpr int kActionDown = 0;
constexpr int kActionUp = 1;
constexpr int kActionMove = 2;
constexpr int kActionPointerDown = 5;
constexpr int kActionPointerUp = 6;

template <class T>
T* firstOf(engine::Node* node) {
    // A null node gives null, so a missing running scene fails an expectation instead of crashing.
    // The search is depth first, starts with the node itself and also accepts classes derived from
    // T.
    if (!node)
        return nullptr;
    if (T* match = dynamic_cast<T*>(node))
        return match;
    for (engine::Node* child : node->getChildren())
        if (T* found = firstOf<T>(child))
            return found;
    return nullptr;
}

// Compares whole lines, arguments included, so the same effect played with another flag does not
// count.
bool contains(const Calls& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The game driven through the activity double's natives, with a headless GL context current
// where Android would have the surface's.
class GameActivityJniTest : public jnitest::JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        char pattern[] = "/tmp/yumbelle-android-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        start(folder);
    }
    // A new activity on a new surface of the size, with its writable and storage folders under
    // `under`.
    void start(const std::string& under, int width = kWidth, int height = kHeight) {
        surfaceWidth = width;
        surfaceHeight = height;
        // The game times its ad wait by the clock: it moves with the frames here.
        engine::Clock::setFixed({1'700'000'000, 0});
        context = engine::HeadlessGLContext::create(width, height);
        if (!context)
            GTEST_SKIP() << "no EGL context can be made here";
        ASSERT_TRUE(context->makeCurrent());
        activity = Jvm::newObject("com/common/android/engine/GameActivity");
        ASSERT_NE(activity, nullptr);
        jstring content = env()->NewStringUTF(YUMBELLE_CONTENT_DIR);
        jstring writable = env()->NewStringUTF((under + "/files").c_str());
        jstring storage = env()->NewStringUTF((under + "/storage").c_str());
        Jvm::callVoid(activity, "create",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", content,
                      writable, storage);
        Jvm::callVoid(activity, "surfaceCreated", "(II)V", width, height);
    }
    void stop() {
        if (activity) {
            Jvm::callVoid(activity, "destroy", "()V");
            Jvm::deleteObject(activity);
            activity = nullptr;
        }
        context.reset();
    }
    void TearDown() override {
        stop();
        engine::Clock::useSystemClock();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        JniTest::TearDown();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Jvm::callVoid(activity, "drawFrames", "(I)V", 1);
            engine::Clock::advance(16'667);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    void touch(int action, float x, float y, int pointer = 0) {
        Jvm::callVoid(activity, "touch", "(IIFF)V", action, pointer, x, y);
    }
    void tap(float x, float y) {
        touch(kActionDown, x, y);
        touch(kActionUp, x, y);
    }
    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }
    // One of the activity double's helpers: its sound player or its asset reader.
    jobject part(const char* getter, const char* signature) {
        jclass type = env()->GetObjectClass(activity);
        jmethodID id = env()->GetMethodID(type, getter, signature);
        jobject result = id ? env()->CallObjectMethod(activity, id) : nullptr;
        EXPECT_FALSE(env()->ExceptionCheck());
        env()->DeleteLocalRef(type);
        return result;
    }
    jobject sound() { return part("sound", "()Lcom/common/android/engine/SoundPlayer;"); }
    jobject assets() { return part("assets", "()Lcom/common/android/engine/AssetReader;"); }
    bool musicPlaying() { return Jvm::callBoolean(sound(), "isMusicPlaying", "()Z"); }
    // From the loading screen to the home screen, its music started.
    void reachHome() {
        seconds(2.f);
        ASSERT_NE(firstOf<HomeLayer>(scene()), nullptr);
    }
    std::vector<uint8_t> pixels() const { return context->readPixels(); }
    // The context goes with its textures and programs; the next one is new.
    engine::RenderTexture* pausedWithAPaintedTarget(std::vector<uint8_t>& before);
    struct PlayedScript {
        std::map<std::string, std::vector<uint8_t>> shots;
        // What the screen showed at each pause.
        std::vector<std::string> pausedIn;
    };
    // Plays the script with the platform services of the Java side (pictures kept under
    // `under`) and no ad network.
    PlayedScript play(const e2e::ScreenShape& shape, const e2e::Script& script,
                      const std::string& under);
    void loseSurface() {
        context.reset();
        context = engine::HeadlessGLContext::create(surfaceWidth, surfaceHeight);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->makeCurrent());
        Jvm::callVoid(activity, "surfaceCreated", "(II)V", surfaceWidth, surfaceHeight);
    }

    int surfaceWidth = kWidth;
    int surfaceHeight = kHeight;
    std::string folder;
    std::unique_ptr<engine::HeadlessGLContext> context;
    jobject activity = nullptr;
};

TEST_F(GameActivityJniTest, LoadingPictureIsReadFromTheAssetsAndDrawn) {
    // Read before any frame has run, as the picture the first frame must differ from.
    const std::vector<uint8_t> blank = pixels();
    frames(1);
    ASSERT_NE(engine::android::currentGame(), nullptr);
    EXPECT_TRUE(engine::android::currentGame()->isLaunched());
    EXPECT_NE(dynamic_cast<LoadingScene*>(scene()), nullptr);
    jobject reader = assets();
    jstring picture = env()->NewStringUTF("images/ui/android_loading.png");
    EXPECT_TRUE(Jvm::callBoolean(reader, "wasRead", "(Ljava/lang/String;)Z", picture));
    const std::vector<uint8_t> drawn = pixels();
    EXPECT_NE(drawn, blank) << "the first frame drew nothing";
    // SetUp passed this path without a final slash; the file utilities answer with one. SetUp
    // makes only the parent folder, so a storage directory found below was created by the code
    // under test.
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), folder + "/files/");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/storage"));
}

TEST_F(GameActivityJniTest, PlayGoesIntoTheRecipeChoice) {
    reachHome();
    EXPECT_TRUE(musicPlaying());
    // Throws away the calls made on the way home, so the start effect found below belongs to the
    // tap.
    Jvm::takeJavaCalls();
    tap(kPlayX, kPlayY);
    frames(1);
    EXPECT_TRUE(contains(Jvm::takeJavaCalls(), "SoundPlayer.playEffect(sounds/start.mp3,false)"));
    // The ad wait ends (no ad bridge here) and the game scene fades in.
    seconds(8.f);
    EXPECT_NE(firstOf<ChooseLayer>(scene()), nullptr);
}

TEST_F(GameActivityJniTest, OnlyTheFirstFingerIsFollowed) {
    reachHome();
    Jvm::takeJavaCalls();
    // A second finger down on play and lifted there is not a tap.
    touch(kActionDown, 10.f, 10.f, 0);
    touch(kActionDown, kPlayX, kPlayY, 1);
    touch(kActionUp, kPlayX, kPlayY, 1);
    // The followed finger moves and lifts far from play, so its own touch cannot start the game
    // either.
    touch(kActionMove, 12.f, 12.f, 0);
    touch(kActionUp, 12.f, 12.f, 0);
    frames(1);
    EXPECT_FALSE(contains(Jvm::takeJavaCalls(), "SoundPlayer.playEffect(sounds/start.mp3,false)"));
    // The followed finger lifted while another stays down ends its touch: a later finger
    // down on play is followed.
    touch(kActionDown, 10.f, 10.f, 0);
    touch(kActionPointerDown, 20.f, 20.f, 1);
    // Pointer 0 is the followed finger, lifted with the pointer action because finger 1 is still
    // down. If only kActionUp ended a touch, finger 2 would be ignored and no effect would play.
    touch(kActionPointerUp, 10.f, 10.f, 0);
    touch(kActionPointerDown, kPlayX, kPlayY, 2);
    touch(kActionUp, kPlayX, kPlayY, 2);
    frames(1);
    EXPECT_TRUE(contains(Jvm::takeJavaCalls(), "SoundPlayer.playEffect(sounds/start.mp3,false)"));
}

TEST_F(GameActivityJniTest, BackKeyOpensTheExitQuestion) {
    reachHome();
    Jvm::callVoid(activity, "back", "()V");
    frames(1);
    EXPECT_NE(firstOf<Dialog>(scene()), nullptr);
    EXPECT_FALSE(Jvm::callBoolean(activity, "isFinished", "()Z"));
}

TEST_F(GameActivityJniTest, TheGameEndingFinishesTheActivityOnce) {
    reachHome();
    Jvm::takeJavaCalls();
    engine::Director::getInstance()->end();
    // More frames than needed to notice the end: the exact list below shows that the later ones do
    // not finish the activity again.
    frames(3);
    EXPECT_EQ(Jvm::takeJavaCalls(), Calls{"GameActivity.finishGame()"});
    EXPECT_TRUE(Jvm::callBoolean(activity, "isFinished", "()Z"));
}

TEST_F(GameActivityJniTest, PauseStopsTheLoopAndTheMusicAndResumeRestartsBoth) {
    reachHome();
    ASSERT_TRUE(musicPlaying());
    Jvm::takeJavaCalls();
    Jvm::callVoid(activity, "pause", "()V");
    EXPECT_EQ(Jvm::takeJavaCalls(), Calls{"SoundPlayer.pauseMusic()"});
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // Taken after the pause. The five frames asked for next still call into Java and move the
    // clock, yet none of them may be drawn.
    const uint64_t drawn = engine::android::currentGame()->getFramesDrawn();
    frames(5);
    EXPECT_EQ(engine::android::currentGame()->getFramesDrawn(), drawn);
    // A minute in the background is not a frame's time.
    Jvm::callVoid(activity, "sleep", "(J)V", static_cast<jlong>(60'000'000'000LL));
    Jvm::callVoid(activity, "resume", "()V");
    EXPECT_EQ(Jvm::takeJavaCalls(), Calls{"SoundPlayer.resumeMusic()"});
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    frames(1);
    // Exactly one more: the minute away is not made up for with extra frames.
    EXPECT_EQ(engine::android::currentGame()->getFramesDrawn(), drawn + 1);
}

TEST_F(GameActivityJniTest, ASurfaceLostAndMadeAgainDrawsTheSameFrame) {
    frames(2);
    const std::vector<uint8_t> before = pixels();
    loseSurface();
    frames(1);
    // Byte for byte, which also relies on the loading picture not changing from one frame to the
    // next.
    EXPECT_EQ(pixels(), before);
    // Two frames before the loss and one after it: the count runs on because the game object
    // survived.
    EXPECT_EQ(engine::android::currentGame()->getFramesDrawn(), 3u);
}

TEST_F(GameActivityJniTest, TextComesBackAfterALostSurfaceToo) {
    reachHome();
    Jvm::callVoid(activity, "back", "()V");
    // The question's entrance has ended: the frames stay the same.
    seconds(2.f);
    const std::vector<uint8_t> before = pixels();
    loseSurface();
    frames(1);
    EXPECT_EQ(pixels(), before);
}

// A picture drawn once into a render target (as the eating stage's canvas is) and shown over
// the exit question, whose frames stay the same once it has come in.
engine::RenderTexture* paintedTargetOnTop(engine::Scene* scene) {
    engine::RenderTexture* target = engine::RenderTexture::create(60, 40);
    engine::LayerColor* half = engine::LayerColor::create({200, 40, 0, 255}, 30, 40);
    engine::LayerColor* corner = engine::LayerColor::create({0, 0, 255, 128}, 20, 10);
    corner->setPosition(40, 30);
    target->beginWithClear({0.f, 1.f, 0.f, 1.f});
    target->drawNode(half);
    target->drawNode(corner);
    target->end();
    target->setPosition(100, 100);
    scene->addChild(target, 1000);
    return target;
}

// The exit question over the home screen with a painted target on top, drawn, then the game
// paused: the frame as it was is `before`, and the target's picture is kept.
engine::RenderTexture* GameActivityJniTest::pausedWithAPaintedTarget(std::vector<uint8_t>& before) {
    reachHome();
    Jvm::callVoid(activity, "back", "()V");
    seconds(2.f);
    engine::RenderTexture* target = paintedTargetOnTop(scene());
    frames(1);
    before = pixels();
    Jvm::callVoid(activity, "pause", "()V");
    EXPECT_GE(engine::RenderTexture::getKeptBytes(), 60u * 40u * 4u);
    return target;
}

TEST_F(GameActivityJniTest, DrawnPicturesComeBackAfterASurfaceLostWhilePaused) {
    std::vector<uint8_t> before;
    engine::RenderTexture* target = pausedWithAPaintedTarget(before);
    loseSurface();
    Jvm::callVoid(activity, "resume", "()V");
    EXPECT_EQ(engine::RenderTexture::getKeptBytes(), 0u);
    frames(1);
    EXPECT_EQ(pixels(), before);
    EXPECT_NE(target->getTexture()->getGLName(), 0u);
}

TEST_F(GameActivityJniTest, APauseWithoutALossPutsNothingBack) {
    std::vector<uint8_t> before;
    engine::RenderTexture* target = pausedWithAPaintedTarget(before);
    const uint32_t name = target->getTexture()->getGLName();
    Jvm::callVoid(activity, "resume", "()V");
    // The copy is dropped; the texture is the one it was, with nothing to upload again.
    EXPECT_EQ(engine::RenderTexture::getKeptBytes(), 0u);
    EXPECT_EQ(target->getTexture()->getGLName(), name);
    EXPECT_TRUE(target->getTexture()->getPendingPixels().empty());
    frames(1);
    EXPECT_EQ(pixels(), before);
}

// Plays an input script of the desktop program through the activity: touches in design points
// reach the natives as surface pixels, the back key as the activity's, a pause is the
// activity's pause with the surface lost before the resume, and a shot keeps the frame drawn
// next.
class ActivityScript : public desktop::ScriptTarget {
public:
    using Touch = std::function<void(int action, float x, float y)>;
    ActivityScript(const e2e::ScreenShape& shape, Touch touch,
                   std::function<void()> pauseLosingSurface, jobject activity)
        : m_shape(shape),
          m_touch(std::move(touch)),
          m_pause(std::move(pauseLosingSurface)),
          m_activity(activity) {}

    void touch(engine::TouchPhase phase, const engine::Point& at) override {
        const int action = phase == engine::TouchPhase::Began   ? kActionDown
                           : phase == engine::TouchPhase::Moved ? kActionMove
                                                                : kActionUp;
        m_touch(action, at.x * m_shape.scale(),
                static_cast<float>(m_shape.height) - at.y * m_shape.scale());
    }
    void keyBack() override { Jvm::callVoid(m_activity, "back", "()V"); }
    void shot(const std::string& file) override { pendingShots.push_back(file); }
    void marker(const std::string&) override {}
    void quit() override {}
    void pause() override { m_pause(); }

    std::vector<std::string> pendingShots;

private:
    e2e::ScreenShape m_shape;
    Touch m_touch;
    std::function<void()> m_pause;
    jobject m_activity;
};

// The stage on the screen, by its layer.
std::string stageOf(engine::Scene* scene) {
    if (firstOf<FavLayer>(scene))
        return "gallery";
    if (firstOf<EatLayer>(scene))
        return "eating";
    if (IceCreamStep01* step = firstOf<IceCreamStep01>(scene))
        return step->isVisible() ? "mixing" : "other";
    return "other";
}

GameActivityJniTest::PlayedScript GameActivityJniTest::play(const e2e::ScreenShape& shape,
                                                            const e2e::Script& script,
                                                            const std::string& under) {
    PlayedScript played;
    DesktopAdsBackend::install();
    std::filesystem::create_directories(under + "/sdcard");
    jobject services = Jvm::newObject("com/common/android/jni/PlatformServicesJni");
    jstring sdCard = env()->NewStringUTF((under + "/sdcard").c_str());
    Jvm::callVoid(services, "answerSdCardPath", "(Ljava/lang/String;)V", sdCard);
    Jvm::callVoid(services, "start", "()V");
    const desktop::InputScript parsed = desktop::InputScript::parse(script.text());
    EXPECT_TRUE(parsed.isValid()) << parsed.error();
    desktop::ScriptPlayer player(parsed.commands(), 1.f / 60.f);
    ActivityScript target(
        shape, [this](int action, float x, float y) { touch(action, x, y); },
        [this, &played] {
            played.pausedIn.push_back(stageOf(scene()));
            Jvm::callVoid(activity, "pause", "()V");
            loseSurface();
            Jvm::callVoid(activity, "resume", "()V");
        },
        activity);
    while (!player.isFinished()) {
        player.beforeFrame(target);
        frames(1);
        for (const std::string& shot : target.pendingShots)
            played.shots[shot] = pixels();
        target.pendingShots.clear();
    }
    Jvm::callVoid(services, "stop", "()V");
    Jvm::deleteObject(services);
    return played;
}

// A whole ice cream of a recoloured flavour, paused with its surface lost while mixing, while
// eating after bites and in the gallery, draws every frame it shows afterwards as the same game
// played without pauses. On a 960 x 640 surface, where the gallery shows its thumbnails.
TEST_F(GameActivityJniTest, EveryStageDrawsTheSameFramesAfterPausesThatLostTheSurface) {
    const e2e::ScreenShape shape{960, 640};
    const e2e::GameFlavours flavours{-1, icecream::kMint};
    stop();
    start(folder + "/plain", shape.width, shape.height);
    const PlayedScript plain = play(shape, e2e::wholeGame(shape, flavours), folder + "/plain");
    stop();
    start(folder + "/paused", shape.width, shape.height);
    const PlayedScript paused =
        play(shape, e2e::wholeGame(shape, flavours, true), folder + "/paused");
    EXPECT_EQ(paused.pausedIn, (std::vector<std::string>{"mixing", "eating", "gallery"}));
    ASSERT_FALSE(plain.shots.empty());
    EXPECT_EQ(paused.shots.size(), plain.shots.size());
    for (const auto& [name, frame] : plain.shots) {
        const auto found = paused.shots.find(name);
        ASSERT_NE(found, paused.shots.end()) << name;
        EXPECT_TRUE(found->second == frame) << name << " differs after the pauses";
    }
}

TEST_F(GameActivityJniTest, AnAssetReaderThatThrowsIsLoggedNotPassedOn) {
    jobject reader = assets();
    Jvm::callVoid(reader, "failReads", "()V");
    std::vector<uint8_t> bytes;
    std::string reason;
    // To native callers the Java exception appears as a false result and a reason, so they need no
    // JNI code to handle it.
    EXPECT_FALSE(
        engine::FileUtils::getInstance()->readFile("images/ui/btn_play.png", bytes, reason));
    EXPECT_EQ(reason, "the asset reader failed");
    // The frame still runs, without the pictures it could not read.
    frames(1);
    const bool logged = std::any_of(logLines.begin(), logLines.end(), [](const auto& line) {
        return line.text == "AssetReader.readAsset: Java exception";
    });
    EXPECT_TRUE(logged);
    // The VM's description of the exception is expected output here.
    Jvm::takeOutput();
}

}  // namespace
