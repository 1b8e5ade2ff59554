// What one screen of pixels costs on the headless GL context at 1920 x 1080, the floor under
// every stage's frame: a frame is cleared and covered by one full-screen picture (a 1440 x 768
// texture drawn enlarged and filtered, as the backgrounds are), opaque with blending off, or
// half-transparent and blended, tinted or not. Each frame ends by reading a pixel back, so the
// GPU's work is inside the time. Run pinned to one core: taskset -c N screen_fill_bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPictureWidth = 1440;
constexpr int kPictureHeight = 768;

struct Setup {
    std::unique_ptr<engine::HeadlessGLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Texture> opaque;
    engine::RefPtr<engine::Texture> translucent;
};

engine::Texture* pictureOf(uint8_t alpha) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kPictureWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            p[3] = alpha;
        }
    }
    engine::Texture* texture =
        engine::Texture::createWithRGBAData(kPictureWidth, kPictureHeight, pixels.data(), false);
    texture->setFilter(engine::TextureFilter::Linear);
    return texture;
}

Setup& setup() {
    static Setup s;
    if (!s.context) {
        s.context = engine::HeadlessGLContext::create(kWidth, kHeight);
        if (s.context) {
            s.renderer = std::make_unique<engine::Renderer>();
            // Every frame here is the frame before it: drawn only where it changed, it would
            // draw nothing at all.
            s.renderer->setFullRedraw(true);
            s.opaque = pictureOf(255);
            s.translucent = pictureOf(128);
        }
    }
    return s;
}

// range(0): 1 opaque, 0 half-transparent; range(1): 1 tinted, 0 white; range(2): screens drawn.
void ScreenFill(benchmark::State& state) {
    Setup& s = setup();
    if (!s.context) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    s.context->makeCurrent();
    engine::Texture* texture = state.range(0) ? s.opaque.get() : s.translucent.get();
    const engine::Color4B color =
        state.range(1) ? engine::Color4B{230, 240, 250, 255} : engine::Color4B{255, 255, 255, 255};
    const auto screens = static_cast<int>(state.range(2));
    const engine::Size size(kWidth, kHeight);
    const engine::Quad quad =
        engine::makeQuad(engine::AffineTransform::identity(), kWidth, kHeight, color);
    for (auto _ : state) {
        s.renderer->beginFrame(engine::Rect(engine::Point(0, 0), size), size,
                               {0.2f, 0.3f, 0.4f, 1.f});
        for (int i = 0; i < screens; ++i) {
            s.renderer->submitQuad(quad, texture, nullptr, engine::BlendFunc::alphaPremultiplied());
        }
        s.renderer->endFrame();
        engine::RenderDriver& driver = s.renderer->getDriver();
        benchmark::DoNotOptimize(driver.readPixels(driver.getFramebuffer(), 0, 0, 1, 1));
    }
    state.counters["screens"] = screens;
    state.SetLabel(s.context->getRendererName());
}

}  // namespace

BENCHMARK(ScreenFill)
    ->ArgNames({"opaque", "tinted", "screens"})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({0, 0, 1})
    ->Args({0, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
