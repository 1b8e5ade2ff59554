// The eating stage's costs on a 1137 x 640 screen (a 16:9 phone): one bite (a 90 x 90 erasing
// brush stamped into the canvas), the first stamp that copies the whole treat in, and keeping
// a favourite (the picture and its thumbnail encoded and written), which blocks the main
// thread. Headless GL; each stamp is waited for.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Depends/utils/Scribble/ScribbleNode.h"
#include "Classes/FavoriteManager.h"
#include "Classes/platform/NullPlatformServices.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "engine/app/Director.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kWidth = 1137;
constexpr int kHeight = 640;
constexpr int kBite = 90;

// A picture like the eating screen: a softly noisy backdrop (as a photo or JPEG has), a round
// treat with a darker rim, and sprinkles; opaque.
std::vector<uint8_t> screenPixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    // The seed is fixed and the noise comes only from this generator, so each run encodes and
    // stamps the same picture and timings can be compared between runs.
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top three bits of the 32-bit state give a noise of 0 to 7.
            const int noise = static_cast<int>(seed >> 29);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            int r = 200 + 40 * y / kHeight + noise, g = 225 - 30 * y / kHeight + noise,
                b = 245 - 20 * x / kWidth;
            const float dx = x - kWidth / 2.f, dy = y - kHeight / 2.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 220.f) {
                const bool rim = d > 205.f;
                // Sprinkles sit in cells of 11 x 9 pixels. In any row of cells one column in 17
                // satisfies the test, so they scatter without random numbers; the rim, from 205 to
                // 220 pixels out, has none.
                const bool sprinkle = ((x / 11) * 7 + (y / 9) * 3) % 17 == 0 && !rim;
                r = sprinkle ? 90 : rim ? 150 : 240 - static_cast<int>(d) / 8;
                g = sprinkle ? 170 : rim ? 80 : 150 + noise;
                b = sprinkle ? 230 : rim ? 90 : 170;
            }
            p[0] = static_cast<uint8_t>(std::min(r, 255));
            p[1] = static_cast<uint8_t>(std::min(g, 255));
            p[2] = static_cast<uint8_t>(std::min(b, 255));
            p[3] = 255;
        }
    }
    return rgba;
}

// A round bite with a scalloped edge, transparent outside.
std::vector<uint8_t> bitePixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kBite) * kBite * 4, 0);
    for (int y = 0; y < kBite; ++y) {
        for (int x = 0; x < kBite; ++x) {
            const float dx = x - kBite / 2.f, dy = y - kBite / 2.f;
            // The radius swings between 37 and 43 in seven lobes, inside the 45 pixels from the
            // centre to the picture's side, so the scallops are not cut off.
            const float edge = 40.f + 3.f * std::sin(std::atan2(dy, dx) * 7.f);
            if (std::sqrt(dx * dx + dy * dy) < edge) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * kBite + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    }
    return rgba;
}

// State shared by the three benchmarks. Members are destroyed in reverse order, so the context
// outlives the renderer. Director and SystemFunctionManager get plain pointers into it, which main
// clears before the program ends.
struct Setup {
    std::unique_ptr<engine::HeadlessGLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    std::string folder;
    std::string treatPath;
    std::string bitePath;
    NullPlatformServices storage;
};

// Builds the shared state on the first call and returns it as it is afterwards. A null context is
// the sign of failure that every benchmark checks before it touches anything else.
Setup& setup() {
    static Setup s;
    if (s.context) {
        return s;
    }
    // Only lines at Warn or above reach stderr, less the one message filtered by its text. The
    // sink goes in first so that it is in place while the context and renderer are made.
    engine::setLogSink([](const char*, engine::LogPriority priority, const std::string& line) {
        if (priority >= engine::LogPriority::Warn &&
            line.find("Dot use this function") == std::string::npos) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    });
    s.context = engine::HeadlessGLContext::create(kWidth, kHeight);
    if (!s.context) {
        return s;
    }
    s.renderer = std::make_unique<engine::Renderer>();
    engine::Director::getInstance()->setRenderer(s.renderer.get());
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal. On failure the context is dropped, which callers see as a failed
    // setup.
    char folder[] = "/tmp/scribble-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        s.context.reset();
        return s;
    }
    s.folder = folder;
    s.treatPath = s.folder + "/eat.png";
    s.bitePath = s.folder + "/eat_mask.png";
    // The canvas takes its target and brushes by file path, so both pictures must be on disk
    // before edibleCanvas runs.
    engine::Image::createWithRGBAData(kWidth, kHeight, screenPixels())
        ->saveToFile(s.treatPath, false);
    engine::Image::createWithRGBAData(kBite, kBite, bitePixels())->saveToFile(s.bitePath, false);
    s.storage.root = s.folder + "/storage";
    std::filesystem::create_directories(s.storage.root);
    SystemFunctionManager::getInstance()->setBackend(&s.storage);
    // No frame loop runs here to empty the autorelease pool, so it is drained by hand, here and
    // after each benchmark.
    engine::AutoreleasePool::getInstance().drain();
    return s;
}

// The edible canvas as the eating stage makes it: the treat is the target and the first brush.
engine::RefPtr<ScribbleNode> edibleCanvas(Setup& s) {
    engine::RefPtr<ScribbleNode> node = ScribbleNode::create(engine::Size(kWidth, kHeight));
    node->getScribble()->antiAliasing(node->getCanvas());
    node->useTarget(s.treatPath);
    node->useBrush(s.treatPath, Scribble::kBrushPaint);
    node->paint(engine::Point(0, 0));
    return node;
}

void BiteStamp(benchmark::State& state) {
    Setup& s = setup();
    if (!s.context) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    // The canvas and the change to the erasing brush stay outside the loop; only the stamp and the
    // wait for it are timed.
    engine::RefPtr<ScribbleNode> node = edibleCanvas(s);
    node->useBrush(s.bitePath, Scribble::kBrushErase);
    int i = 0;
    for (auto _ : state) {
        ++i;
        // The bites wander instead of hitting one spot: x steps by 37 within -200 to 199 and y by
        // 23 within -150 to 149. The first lands at (-163, -127), and the pair repeats after 1200
        // bites.
        node->paint(engine::Point(static_cast<float>(i * 37 % 400 - 200),
                                  static_cast<float>(i * 23 % 300 - 150)));
        // GL calls may only queue work. Without this wait the loop would time the queueing and not
        // the stamp.
        engine::Director::getInstance()->getRenderer()->getDriver().finishCommands();
    }
    engine::AutoreleasePool::getInstance().drain();
    state.SetLabel(s.context->getRendererName());
}

void WholePictureStamp(benchmark::State& state) {
    Setup& s = setup();
    if (!s.context) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    // edibleCanvas leaves the treat set as the painting brush, so each pass repeats the stamp it
    // made first.
    engine::RefPtr<ScribbleNode> node = edibleCanvas(s);
    for (auto _ : state) {
        node->paint(engine::Point(0, 0));
        engine::Director::getInstance()->getRenderer()->getDriver().finishCommands();
    }
    engine::AutoreleasePool::getInstance().drain();
    state.SetLabel(s.context->getRendererName());
}

void SaveToFavorite(benchmark::State& state) {
    Setup& s = setup();
    if (!s.context) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    engine::RefPtr<ScribbleNode> node = edibleCanvas(s);
    // What the favourite button saves: a screen-sized target with the eaten treat drawn in.
    engine::RefPtr<engine::RenderTexture> screen = engine::RenderTexture::create(kWidth, kHeight);
    node->setPosition(kWidth / 2.f, kHeight / 2.f);
    screen->beginWithClear({1.f, 1.f, 1.f, 1.f});
    screen->drawNode(node.get());
    screen->end();
    // Finishes the drawing of the screen before the clock starts, or the first save would pay for
    // it.
    engine::Director::getInstance()->getRenderer()->getDriver().finishCommands();
    const std::string fav = s.storage.root + "/Yumbelle/fav";
    bool allSaved = true;
    for (auto _ : state) {
        // The callback folds each result into allSaved, so a single failed save turns the whole
        // measurement into an error below.
        FavoriteManager::getInstance()->saveToFavorite(
            screen.get(), [&](bool saved) { allSaved = allSaved && saved; }, "Yumbelle");
        // Removing the saved files is not timed, and it lets each save start without the files of
        // the one before.
        state.PauseTiming();
        std::filesystem::remove_all(fav);
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    if (!allSaved) {
        state.SkipWithError("a save failed");
        return;
    }
    state.SetLabel("picture and thumbnail, PNG without alpha");
}

// Real time is used because waiting for the GPU or the disk hardly shows in CPU time.
BENCHMARK(BiteStamp)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WholePictureStamp)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SaveToFavorite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The order matters: the borrowed pointers are cleared, then pooled objects and cached
    // textures are let go while the context still lives in the static Setup, and the temporary
    // folder goes last. Its path is empty if none was made.
    Setup& s = setup();
    SystemFunctionManager::getInstance()->setBackend(nullptr);
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::AutoreleasePool::getInstance().drain();
    engine::TextureCache::getInstance()->removeAllTextures();
    if (!s.folder.empty()) {
        std::filesystem::remove_all(s.folder);
    }
    return 0;
}
