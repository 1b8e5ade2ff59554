// Sprites a frame on the headless GL context at 1136 x 640: 32 x 32 sprites sharing one
// texture, drawn by the engine (nodes visited, quads batched) and, in the same run, by SDL2's
// own renderer drawing the same sprites. Each frame ends by reading a pixel back, so the GPU's
// work is inside the time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#if __has_include(<SDL.h>)
#include <SDL.h>
// Measures how many small blended sprites a second the engine can draw, and the same for SDL's
// renderer where its header is found. Both sides take their picture from spritePixels and their
// positions from placeOf, and keep their context, renderer and texture in a static setup that is
// made on first use. SummaryReporter keeps the best sprite rate of each side over all sprite
// counts. main converts those rates to sprites a frame at 60 fps, then takes SDL down.
#define HAVE_SDL 1
#endif

namespace {

constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kSprite = 32;

// A round sprite with a soft edge, so blending does real work.
std::vector<uint8_t> spritePixels() {
    std::vector<uint8_t> pixels(kSprite * kSprite * 4);
    for (int y = 0; y < kSprite; ++y) {
        for (int x = 0; x < kSprite; ++x) {
            // The centre, 15.5, lies midway between pixels 0 and 31, so the circle is symmetrical.
            const float dx = x - 15.5f, dy = y - 15.5f;
            const float d = 16.f - std::sqrt(dx * dx + dy * dy);
            // Alpha follows the distance to the edge: at x = 0, y = 15 it is about 0.49 of a
            // pixel, which gives 125. The corners lie outside the circle and get 0.
            const auto a = static_cast<uint8_t>(d <= 0 ? 0 : d >= 1 ? 255 : d * 255);
            uint8_t* p = &pixels[(y * kSprite + x) * 4];
            p[0] = static_cast<uint8_t>(200 + x);
            p[1] = static_cast<uint8_t>(100 + y * 3);
            p[2] = 80;
            p[3] = a;
        }
    }
    return pixels;
}

// Where sprite i goes: a grid over the frame, each pass shifted a little.
void placeOf(int i, float& x, float& y) {
    // Whole cells only: 1136 / 32 gives 35 columns and 640 / 32 gives 20 rows, so a pass holds 700
    // sprites.
    const int columns = kWidth / kSprite;
    const int rows = kHeight / kSprite;
    const int pass = i / (columns * rows);
    const int cell = i % (columns * rows);
    // Sprite 1000 is cell 300 of pass 1, column 20 and row 8, so x = 640 + 7 = 647 and y = 256 + 5
    // = 261. The remainder keeps the shift below one sprite, and the shifts repeat after 32
    // passes.
    x = static_cast<float>((cell % columns) * kSprite + (pass * 7) % kSprite);
    y = static_cast<float>((cell / columns) * kSprite + (pass * 5) % kSprite);
}

// Members are destroyed in reverse order, so the nodes, the texture and the renderer go while the
// context still exists. Keep context first.
struct EngineSetup {
    std::unique_ptr<engine::HeadlessGLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Texture> texture;
    engine::RefPtr<engine::Node> root;
    int count = 0;
};

// One setup serves every sprite count. If no context can be made the other members stay empty, so
// callers must test context first; a later call tries again.
EngineSetup& engineSetup() {
    static EngineSetup setup;
    if (!setup.context) {
        setup.context = engine::HeadlessGLContext::create(kWidth, kHeight);
        if (setup.context) {
            setup.renderer = std::make_unique<engine::Renderer>();
            const std::vector<uint8_t> pixels = spritePixels();
            setup.texture =
                engine::Texture::createWithRGBAData(kSprite, kSprite, pixels.data(), false);
            setup.root = engine::Node::create();
        }
    }
    return setup;
}

void EngineSprites(benchmark::State& state) {
    EngineSetup& setup = engineSetup();
    if (!setup.context) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    // The SDL benchmark changes the current context, so the engine's is made current again before
    // any drawing.
    setup.context->makeCurrent();
    const int count = static_cast<int>(state.range(0));
    // The root is shared between runs, and sprites left from the last count would be drawn and
    // timed as well.
    setup.root->removeAllChildren();
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(setup.texture.get());
        float x = 0, y = 0;
        placeOf(i, x, y);
        // Places the sprite by its corner, which is how placeOf counts and how the SDL rectangles
        // are laid out.
        sprite->setAnchorPoint(engine::Point(0, 0));
        sprite->setPosition(x, y);
        setup.root->addChild(sprite);
    }
    // Clears the pool's references to the new sprites before timing starts; the frames below rely
    // on the root to keep them.
    engine::AutoreleasePool::getInstance().drain();
    const engine::Size size(kWidth, kHeight);
    for (auto _ : state) {
        setup.renderer->beginFrame(engine::Rect(engine::Point(0, 0), size), size,
                                   {0.2f, 0.3f, 0.4f, 1.f});
        setup.root->visit(*setup.renderer, engine::AffineTransform::identity(), 255);
        setup.renderer->endFrame();
        // Reading a pixel waits for the GPU to finish the frame.
        engine::RenderDriver& driver = setup.renderer->getDriver();
        benchmark::DoNotOptimize(driver.readPixels(driver.getFramebuffer(), 0, 0, 1, 1));
    }
    // The library multiplies this by the iterations and divides by the time: 4000 sprites in 100
    // frames over 0.5 s give 800000 a second. SummaryReporter finds the value by the name
    // "sprites".
    state.counters["sprites"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["draw_calls"] = setup.renderer->getDrawCallCount();
    state.SetLabel(setup.context->getRendererName());
}

#if HAVE_SDL
// renderer stays null if any step up to its creation fails, and callers test it. tried records
// that the setup has run, whatever came of it.
struct SdlSetup {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::string name;
    bool tried = false;
};

// Tries only once, so a failure is printed once and not again for each sprite count.
SdlSetup& sdlSetup() {
    static SdlSetup setup;
    if (setup.tried) {
        return setup;
    }
    setup.tried = true;
    // The final 0 keeps a video driver the user has already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return setup;
    }
    setup.window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!setup.window) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return setup;
    }
    // The hint is read when a renderer is created, so it has to be set before the call. The same
    // holds for the software fallback.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    setup.renderer = SDL_CreateRenderer(setup.window, -1, SDL_RENDERER_ACCELERATED);
    if (!setup.renderer) {
        std::fprintf(stderr, "SDL GLES2 renderer: %s; trying the software one\n", SDL_GetError());
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        setup.renderer = SDL_CreateRenderer(setup.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!setup.renderer) {
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        return setup;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(setup.renderer, &info);
    // The name goes into the label and the summary, which shows whether the figures come from
    // GLES2 or the software fallback.
    setup.name = info.name;
    std::vector<uint8_t> pixels = spritePixels();
    // The surface uses the memory of pixels without copying it, so the vector has to live until
    // the surface is freed. On a little-endian machine ABGR8888 means the bytes R, G, B, A in that
    // order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kSprite, kSprite, 32, kSprite * 4, SDL_PIXELFORMAT_ABGR8888);
    setup.texture = SDL_CreateTextureFromSurface(setup.renderer, surface);
    SDL_FreeSurface(surface);
    // Makes SDL blend by the texture's alpha, so the soft edges cost it work too.
    SDL_SetTextureBlendMode(setup.texture, SDL_BLENDMODE_BLEND);
    return setup;
}

void SdlRendererSprites(benchmark::State& state) {
    SdlSetup& setup = sdlSetup();
    if (!setup.renderer) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    // SDL keeps its own idea of the current context; the engine's was made current behind it.
    SDL_GL_MakeCurrent(setup.window, nullptr);
    const int count = static_cast<int>(state.range(0));
    // Worked out before the loop, so the time covers drawing and not the layout. With y = 261 from
    // placeOf, the rectangle starts at 640 - 32 - 261 = 347.
    std::vector<SDL_Rect> places(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float x = 0, y = 0;
        placeOf(i, x, y);
        // SDL counts y from the top; the picture is the same either way up.
        places[static_cast<size_t>(i)] = SDL_Rect{
            static_cast<int>(x), kHeight - kSprite - static_cast<int>(y), kSprite, kSprite};
    }
    uint32_t probe = 0;
    const SDL_Rect onePixel{0, 0, 1, 1};
    for (auto _ : state) {
        // The engine's clear colour in bytes: 0.2 * 255 = 51, 0.3 * 255 = 76.5, cut to 76, and 0.4
        // * 255 = 102.
        SDL_SetRenderDrawColor(setup.renderer, 51, 76, 102, 255);
        SDL_RenderClear(setup.renderer);
        for (const SDL_Rect& place : places) {
            SDL_RenderCopy(setup.renderer, setup.texture, nullptr, &place);
        }
        // SDL may queue its draw calls; reading a pixel sends them off and waits for the result,
        // as the engine's frame does. The 4 is the length in bytes of the one-pixel row.
        SDL_RenderReadPixels(setup.renderer, &onePixel, SDL_PIXELFORMAT_ABGR8888, &probe, 4);
        benchmark::DoNotOptimize(probe);
    }
    state.counters["sprites"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("SDL_Renderer " + setup.name);
}
#endif

// Has to stand above the BENCHMARK lines: statics in one file are initialised in order, and the
// registrations read this list.
const std::vector<int64_t> kCounts = {1000, 4000, 16000, 32000};

BENCHMARK(EngineSprites)->ArgsProduct({kCounts})->Unit(benchmark::kMillisecond)->UseRealTime();
#if HAVE_SDL
BENCHMARK(SdlRendererSprites)->ArgsProduct({kCounts})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// Keeps each run's sprite rate for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto found = run.counters.find("sprites");
            if (found != run.counters.end() && !run.error_occurred) {
                const std::string name = run.benchmark_name();
                // Cuts the name at the first slash, so "EngineSprites/4000/real_time" counts
                // towards "EngineSprites".
                const std::string family = name.substr(0, name.find('/'));
                // A family seen for the first time starts at 0, so its first rate becomes the
                // best.
                double& best = m_bestRate[family];
                best = std::max(best, static_cast<double>(found->second));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives 0 for a family that was filtered out or skipped with an error.
    double bestRate(const std::string& family) const {
        auto found = m_bestRate.find(family);
        return found == m_bestRate.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_bestRate;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Sprites a second over 60 frames a second: a rate of 1200000 gives 20000 sprites a frame.
    const double ours = reporter.bestRate("EngineSprites") / 60.0;
    std::printf(
        "\nengine: %.0f sprites a frame at 60 fps (%d x %d, %d x %d sprites, one texture)\n", ours,
        kWidth, kHeight, kSprite, kSprite);
#if HAVE_SDL
    const double theirs = reporter.bestRate("SdlRendererSprites") / 60.0;
    // Without an SDL rate there is nothing to divide by, so the comparison is left out.
    if (theirs > 0) {
        std::printf("SDL_Renderer (%s): %.0f sprites a frame at 60 fps; engine / SDL = %.2f\n",
                    sdlSetup().name.c_str(), theirs, ours / theirs);
    }
    if (sdlSetup().renderer) {
        // The texture belongs to the renderer and the renderer to the window, so they are
        // destroyed in that order, before SDL_Quit.
        SDL_DestroyTexture(sdlSetup().texture);
        SDL_DestroyRenderer(sdlSetup().renderer);
        SDL_DestroyWindow(sdlSetup().window);
    }
    SDL_Quit();
#endif
    engine::AutoreleasePool::getInstance().drain();
    benchmark::Shutdown();
    return 0;
}
