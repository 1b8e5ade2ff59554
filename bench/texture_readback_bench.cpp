// What drawing a picture again costs once its texture let go of its GL storage (after a scene
// change settled without it): the file read, decoded, premultiplied and uploaded on its next
// bind. Beside it, the first load through the texture cache (decode, upload), and a bind of a
// texture that kept its storage. The pictures are the home screen's backdrop (1440 x 768 JPEG),
// a recipe-choice picture (400 x 440 PNG) and the cooking steps' next button (90 x 90 PNG,
// hidden while a step runs) of the content pack.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/FileUtils.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace {

const char* const kPictures[] = {"images/start_1136.jpg", "images/ui/cake pop.png",
                                 "images/ui/btn_6.png"};

// The renderer's driver makes the textures.
std::unique_ptr<engine::Renderer>& renderer() {
    static std::unique_ptr<engine::Renderer> made;
    return made;
}

engine::HeadlessGLContext* context() {
    static std::unique_ptr<engine::HeadlessGLContext> made;
    if (!made) {
        made = engine::HeadlessGLContext::create(64, 64);
        engine::FileUtils::getInstance()->setContentRoot(YUMBELLE_CONTENT_DIR);
        renderer() = std::make_unique<engine::Renderer>();
    }
    return made.get();
}

void finish() {
    renderer()->getDriver().finishCommands();
}

engine::Texture* load(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless EGL context");
        return nullptr;
    }
    context()->makeCurrent();
    const char* path = kPictures[state.range(0)];
    state.SetLabel(path);
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture || texture->bind() == 0) {
        state.SkipWithError("the picture does not load");
        return nullptr;
    }
    return texture;
}

void ReadBackAfterRelease(benchmark::State& state) {
    engine::Texture* texture = load(state);
    if (!texture) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        texture->releaseGLStorage();
        finish();
        state.ResumeTiming();
        texture->bind();
        finish();
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance().drain();
}

void FirstLoadThroughTheCache(benchmark::State& state) {
    if (!load(state)) {
        return;
    }
    const char* path = kPictures[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::getInstance().drain();
        finish();
        state.ResumeTiming();
        engine::TextureCache::getInstance()->addImage(path)->bind();
        finish();
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance().drain();
}

void BindKeptStorage(benchmark::State& state) {
    engine::Texture* texture = load(state);
    if (!texture) {
        return;
    }
    for (auto _ : state) {
        engine::Texture::advanceFrame();
        benchmark::DoNotOptimize(texture->bind());
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance().drain();
}

}  // namespace

BENCHMARK(ReadBackAfterRelease)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FirstLoadThroughTheCache)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BindKeptStorage)->DenseRange(0, 2);

BENCHMARK_MAIN();
