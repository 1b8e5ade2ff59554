// Opening the favourites gallery of a 1137 x 640 game (a 16:9 phone) with 3 and with 200
// favourites, and scrolling its strip from the first favourite to the last. Reported per case:
// the time from making the scene to its first frame drawn (headless GL, waited for), and the
// most resident memory the process held above what it held before the gallery, sampled every
// frame of the opening and of the scroll (a software GL driver keeps textures in the process,
// so they count). "EagerReference" decodes every thumbnail at once, as a gallery that made a
// picture of each favourite on opening would.
//
// The favourites are made the way the game makes them (FavoriteManager::saveToFavorite of a
// 1137 x 640 render target: the picture and its 739 x 416 thumbnail), one saved and the rest
// copied under further names.
//
// Also "Delete": a gallery of 1, 2, 10 and 10000 favourites deleting its first through the
// buttons, the frame the favourite goes in and the frames around it; "DeleteFarAlong" the same
// for the eleventh of 20 and of 10000, after ten drags along the strip.
//
// Run: build/dev/bench/gallery_bench
//   (or build/release/bench/gallery_bench; --benchmark_filter=Open/200 for one case)
// Also: gallery_bench --make-favourites DIR N writes N favourites under DIR/Yumbelle/fav, a
// storage folder for the desktop program's --storage; gallery_bench --measure DIR opens the
// gallery over DIR once, cold, in this fresh process and prints the opening time and the peak
// resident memory above the start (bench/gallery_fresh.sh runs it for 3 and 200).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/Depends/utils/KDGridView.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/FavLayer.h"
#include "Classes/FavScene.h"
#include "Classes/FavoriteManager.h"
#include "Classes/ProcessState.h"
#include "Classes/platform/NullPlatformServices.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/View.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1137;
constexpr int kHeight = 640;
constexpr float kFrame = 1.f / 60.f;
// How far the strip moves each frame of the scroll (points).
constexpr float kScrollPerFrame = 60.f;

// A finished treat on its backdrop: a noisy gradient (as a photo has), a round cake with a rim
// and sprinkles, on a stick; opaque.
std::vector<uint8_t> treatPixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    uint32_t seed = 4242;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 29);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            int r = 250 - 30 * y / kHeight + noise, g = 220 + noise, b = 230 - 40 * x / kWidth;
            const float dx = x - kWidth / 2.f, dy = y - kHeight / 2.f + 60.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 170.f) {
                const bool rim = d > 158.f;
                const bool sprinkle = ((x / 9) * 5 + (y / 7) * 3) % 19 == 0 && !rim;
                r = sprinkle ? 250 : rim ? 120 : 200 - static_cast<int>(d) / 6;
                g = sprinkle ? 230 : rim ? 60 : 110 + noise;
                b = sprinkle ? 90 : rim ? 70 : 150;
            } else if (std::fabs(dx) < 9.f && dy > 160.f && dy < 420.f) {
                r = g = b = 245;
            }
            p[0] = static_cast<uint8_t>(std::min(r, 255));
            p[1] = static_cast<uint8_t>(std::min(g, 255));
            p[2] = static_cast<uint8_t>(std::min(b, 255));
            p[3] = 255;
        }
    }
    return rgba;
}

struct Setup {
    std::unique_ptr<engine::HeadlessGLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    std::string folder;
    NullPlatformServices storage;
};

void installScreen(Setup& s) {
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(s.renderer.get());
    director->setOpenGLView(engine::View::create("bench", engine::Size(kWidth, kHeight)));
    AdapterScreen::getInstance()->setUpScreenAdapter(960.f, 640.f);
    SystemFunctionManager::getInstance()->setBackend(&s.storage);
}

Setup& setup() {
    static Setup s;
    if (s.context)
        return s;
    engine::setLogSink([](const char*, engine::LogPriority priority, const std::string& line) {
        if (priority >= engine::LogPriority::Warn)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    s.context = engine::HeadlessGLContext::create(kWidth, kHeight);
    if (!s.context)
        return s;
    s.renderer = std::make_unique<engine::Renderer>();
    const char* content = getenv("YUMBELLE_CONTENT");
    engine::FileUtils::getInstance()->setContentRoot(content ? content : YUMBELLE_CONTENT_DIR);
    char folder[] = "/tmp/gallery-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        s.context.reset();
        return s;
    }
    s.folder = folder;
    installScreen(s);
    return s;
}

// Saves one favourite of the treat as the game does, then copies it to `count` names in all.
// False when the save failed.
bool makeFavourites(Setup& s, const std::string& root, int count) {
    s.storage.root = root;
    fs::create_directories(root);
    SystemFunctionManager::getInstance()->setBackend(&s.storage);
    engine::RefPtr<engine::RenderTexture> target = engine::RenderTexture::create(kWidth, kHeight);
    engine::RefPtr<engine::Texture> texture =
        engine::Texture::createWithRGBAData(kWidth, kHeight, treatPixels().data(), false);
    engine::RefPtr<engine::Sprite> treat = engine::Sprite::createWithTexture(texture.get());
    treat->setPosition(engine::Point(kWidth / 2.f, kHeight / 2.f));
    target->drawNode(treat.get());
    bool saved = false;
    FavoriteManager::getInstance()->saveToFavorite(
        target.get(), [&](bool ok) { saved = ok; }, FavLayer::kFolder);
    engine::AutoreleasePool::getInstance().drain();
    if (!saved)
        return false;
    const fs::path fav = fs::path(root) / FavLayer::kFolder / "fav";
    fs::path made;
    for (const auto& entry : fs::directory_iterator(fav / "thumbnail"))
        made = entry.path().filename();
    // Names as the game makes them, a second apart.
    const long long first = 1700000000000LL;
    for (int i = 0; i < count; ++i) {
        const std::string name = std::to_string(first + 1000LL * i) + ".png";
        if (name == made.string())
            continue;
        fs::copy_file(fav / made, fav / name, fs::copy_options::overwrite_existing);
        fs::copy_file(fav / "thumbnail" / made, fav / "thumbnail" / name,
                      fs::copy_options::overwrite_existing);
    }
    fs::remove(fav / made);
    fs::remove(fav / "thumbnail" / made);
    return true;
}

// Memory the process has allocated and not freed, in bytes: the heap in use plus the blocks
// mapped on their own (every decoded picture; the software driver's textures too). Resident
// size would not do within one process: the allocator keeps freed pages for reuse, so a case
// run after another would show nothing.
size_t residentBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void frame(size_t baseline, size_t& peak) {
    engine::Director::getInstance()->mainLoop(kFrame);
    engine::Director::getInstance()->getRenderer()->getDriver().finishCommands();
    const size_t now = residentBytes();
    peak = std::max(peak, now > baseline ? now - baseline : 0);
}

void openAndScroll(benchmark::State& state, bool eager) {
    Setup& s = setup();
    if (!s.context) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const std::string root = s.folder + "/storage-" + std::to_string(count);
    s.storage.root = root;
    if (!fs::exists(root) && !makeFavourites(s, s.storage.root, count)) {
        state.SkipWithError("the favourites could not be saved");
        return;
    }
    installScreen(s);
    engine::Director* director = engine::Director::getInstance();
    double openSeconds = 0;
    double peakBytes = 0;
    double iterations = 0;
    // The first opening of the process also decodes the background and the frame into the
    // texture cache and compiles the programs; one untimed round leaves only the gallery's work.
    bool warm = false;
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            warm = true;
            FavScene* scene = FavScene::create();
            if (scene) {
                director->runWithScene(scene);
                director->mainLoop(kFrame);
                director->reset();
                engine::AutoreleasePool::getInstance().drain();
                installScreen(s);
            }
            state.ResumeTiming();
        }
        engine::AutoreleasePool::getInstance().drain();
        const size_t baseline = residentBytes();
        size_t peak = 0;
        const auto start = std::chrono::steady_clock::now();
        FavScene* scene = FavScene::create();
        if (!scene) {
            state.SkipWithError("the gallery could not be made");
            return;
        }
        director->runWithScene(scene);
        FavLayer* layer = nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* fav = dynamic_cast<FavLayer*>(child))
                layer = fav;
        }
        if (eager) {
            for (const auto& thumbnail : layer->getThumbnails())
                thumbnail->load();
        }
        frame(baseline, peak);
        const auto opened = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(opened - start).count();
        state.SetIterationTime(seconds);
        openSeconds += seconds;

        // From the first favourite to the last, then a few frames at rest.
        engine::ScrollView* view = layer->getGridView()->m_ScrollView;
        const float end =
            view->getViewSize().width - layer->getGridView()->m_Container->getContentSize().width;
        for (float x = 0.f; x > end; x -= kScrollPerFrame) {
            view->setContentOffset(engine::Point(x, 0.f));
            frame(baseline, peak);
        }
        view->setContentOffset(engine::Point(end, 0.f));
        for (int i = 0; i < 10; ++i)
            frame(baseline, peak);
        peakBytes = std::max(peakBytes, static_cast<double>(peak));
        iterations += 1;

        director->reset();
        engine::AutoreleasePool::getInstance().drain();
        installScreen(s);
    }
    state.counters["open_ms"] = openSeconds / std::max(iterations, 1.0) * 1000.0;
    state.counters["peak_MB"] = peakBytes / (1024.0 * 1024.0);
    state.SetLabel(s.context->getRendererName());
}

void Open(benchmark::State& state) {
    openAndScroll(state, false);
}

void EagerReference(benchmark::State& state) {
    openAndScroll(state, true);
}

// Deleting a favourite of `count` as the child does it: a tap on the delete button, the
// question shown, a tap on its yes button, and the question leaving; the favourite goes in the
// frame the question's leaving ends in. A frame here is the touches dispatched before it, the
// director's frame and the GPU's work waited for. Timed: that frame (the iteration's time and
// "delete_frame_ms"), the frame right after it ("next_frame_ms"), a frame of the gallery at rest
// before the taps ("still_frame_ms") and after the delete ("still_after_ms"), and the slowest of
// the other frames from the first tap on ("other_frames_max_ms"). Its files come back between
// rounds. The favourites beyond the first are hard links to one saved pair, so 10000 of them
// take the disk of one.
void deleteThroughButtons(benchmark::State& state, int stepsAlong) {
    Setup& s = setup();
    if (!s.context) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const std::string root =
        s.folder + "/delete-" + std::to_string(count) + "-" + std::to_string(stepsAlong);
    const fs::path fav = fs::path(root) / FavLayer::kFolder / "fav";
    const fs::path kept = fs::path(s.folder) / "delete-kept";
    if (!fs::exists(kept)) {
        if (!makeFavourites(s, kept.string(), 1)) {
            state.SkipWithError("the favourites could not be saved");
            return;
        }
    }
    const fs::path keptFav = kept / FavLayer::kFolder / "fav";
    fs::path one;
    for (const auto& entry : fs::directory_iterator(keptFav / "thumbnail"))
        one = entry.path().filename();
    fs::create_directories(fav / "thumbnail");
    const long long first = 1700000000000LL;
    std::error_code ec;
    for (int i = 0; i < count; ++i) {
        const std::string name = std::to_string(first + 1000LL * i) + ".png";
        fs::create_hard_link(keptFav / one, fav / name, ec);
        fs::create_hard_link(keptFav / "thumbnail" / one, fav / "thumbnail" / name, ec);
    }
    s.storage.root = root;
    installScreen(s);
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* touches = director->getEventDispatcher();
    using Clock = std::chrono::steady_clock;
    // One frame after the touches, in seconds.
    const auto timedFrame =
        [&](std::initializer_list<std::pair<engine::TouchPhase, engine::Point>> events) {
            const auto start = Clock::now();
            for (const auto& [phase, at] : events)
                touches->dispatchTouch(phase, 0, at);
            size_t unused = 0;
            frame(0, unused);
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
    const auto middleOf = [](engine::Node* node) {
        const engine::Rect box = node->getWorldBoundingBox();
        return engine::Point(box.getMidX(), box.getMidY());
    };
    double sums[5] = {0, 0, 0, 0, 0};
    enum { kDeleteFrame, kNextFrame, kStillFrame, kStillAfter, kOthersMax };
    double rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string name = std::to_string(first + 1000LL * stepsAlong) + ".png";
        fs::create_hard_link(keptFav / one, fav / name, ec);
        fs::create_hard_link(keptFav / "thumbnail" / one, fav / "thumbnail" / name, ec);
        FavScene* scene = FavScene::create();
        FavLayer* layer = nullptr;
        if (scene) {
            for (engine::Node* child : scene->getChildren()) {
                if (auto* found = dynamic_cast<FavLayer*>(child))
                    layer = found;
            }
        }
        if (!layer || layer->getSelectedIndex() != 0) {
            state.SkipWithError("the gallery could not be made");
            return;
        }
        director->runWithScene(scene);
        for (int i = 0; i < 3; ++i)
            timedFrame({});
        // Along the strip a step a drag, each let snap and settle.
        const engine::Point middle = middleOf(layer->getGridView());
        for (int i = 0; i < stepsAlong; ++i) {
            engine::Point at = middle;
            timedFrame({{engine::TouchPhase::Began, at}});
            for (int move = 0; move < 12; ++move) {
                at.x -= 25.f;
                timedFrame({{engine::TouchPhase::Moved, at}});
            }
            timedFrame({{engine::TouchPhase::Ended, at}});
            for (int rest = 0; rest < 45; ++rest)
                timedFrame({});
        }
        if (layer->getSelectedIndex() != stepsAlong) {
            state.SkipWithError("the strip did not scroll to the favourite");
            return;
        }
        sums[kStillFrame] += timedFrame({});

        // The delete button, then the question's yes once it has come up.
        double others = 0;
        const engine::Point button = middleOf(layer->getDeleteBtn());
        others = std::max(others, timedFrame({{engine::TouchPhase::Began, button}}));
        others = std::max(others, timedFrame({{engine::TouchPhase::Ended, button}}));
        Dialog* question = nullptr;
        for (engine::Node* child : layer->getUILayer()->getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child))
                question = dialog;
        }
        if (!question) {
            state.SkipWithError("the delete button asked nothing");
            return;
        }
        for (int i = 0; i < 30; ++i)
            others = std::max(others, timedFrame({}));
        const engine::Point yes =
            middleOf(question->getMenu()->getChildByTag(Dialog::kPositiveButtonTag));
        others = std::max(others, timedFrame({{engine::TouchPhase::Began, yes}}));
        state.ResumeTiming();

        // The release starts the question's leaving; the favourite goes when it ends.
        double seconds = timedFrame({{engine::TouchPhase::Ended, yes}});
        int frames = 0;
        while (layer->getThumbnails().size() == static_cast<size_t>(count) && frames < 120) {
            others = std::max(others, seconds);
            seconds = timedFrame({});
            ++frames;
        }
        state.SetIterationTime(seconds);

        state.PauseTiming();
        if (layer->getThumbnails().size() != static_cast<size_t>(count - 1)) {
            state.SkipWithError("the favourite was not deleted");
            return;
        }
        sums[kDeleteFrame] += seconds;
        sums[kNextFrame] += timedFrame({});
        for (int i = 0; i < 3; ++i)
            others = std::max(others, timedFrame({}));
        sums[kStillAfter] += timedFrame({});
        sums[kOthersMax] += others;
        rounds += 1;
        director->reset();
        engine::AutoreleasePool::getInstance().drain();
        installScreen(s);
        state.ResumeTiming();
    }
    const double perRound = 1000.0 / std::max(rounds, 1.0);
    state.counters["delete_frame_ms"] = sums[kDeleteFrame] * perRound;
    state.counters["next_frame_ms"] = sums[kNextFrame] * perRound;
    state.counters["still_frame_ms"] = sums[kStillFrame] * perRound;
    state.counters["still_after_ms"] = sums[kStillAfter] * perRound;
    state.counters["other_frames_max_ms"] = sums[kOthersMax] * perRound;
}

// The first favourite, selected on opening.
void Delete(benchmark::State& state) {
    deleteThroughButtons(state, 0);
}

// The eleventh, ten drags along; the strip goes back to its start, which shows other pictures.
void DeleteFarAlong(benchmark::State& state) {
    deleteThroughButtons(state, 10);
}

BENCHMARK(DeleteFarAlong)
    ->Arg(20)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Delete)
    ->Arg(1)
    ->Arg(2)
    ->Arg(10)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A fixed count of rounds: each also scrolls the whole strip (some 1600 frames with 200).
BENCHMARK(Open)->Arg(3)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EagerReference)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// A line "kB" figure of /proc/self/status.
size_t statusKiB(const char* key) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    size_t value = 0;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':')
            value = static_cast<size_t>(std::strtoull(line + keyLength + 1, nullptr, 10));
    }
    std::fclose(status);
    return value;
}

// One cold opening and scroll in this process, over the favourites already under `root`:
// the opening time and the peak resident memory above what the process held before it.
int measureFresh(const std::string& root) {
    Setup& s = setup();
    if (!s.context) {
        std::fprintf(stderr, "no headless EGL context\n");
        return 1;
    }
    s.storage.root = fs::absolute(root).string();
    installScreen(s);
    engine::Director* director = engine::Director::getInstance();
    // The peak resident size starts again from here.
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    const size_t before = statusKiB("VmRSS");
    size_t unused = 0;
    const auto start = std::chrono::steady_clock::now();
    FavScene* scene = FavScene::create();
    if (!scene)
        return 1;
    director->runWithScene(scene);
    frame(0, unused);
    const double openMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    FavLayer* layer = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* fav = dynamic_cast<FavLayer*>(child))
            layer = fav;
    }
    engine::ScrollView* view = layer->getGridView()->m_ScrollView;
    const float end =
        view->getViewSize().width - layer->getGridView()->m_Container->getContentSize().width;
    size_t mostDecoded = 0;
    for (float x = 0.f; x > end; x -= kScrollPerFrame) {
        view->setContentOffset(engine::Point(x, 0.f));
        frame(0, unused);
        size_t decoded = 0;
        for (const auto& thumbnail : layer->getThumbnails())
            decoded += thumbnail->isLoaded();
        mostDecoded = std::max(mostDecoded, decoded);
    }
    const size_t peak = statusKiB("VmHWM");
    std::printf("favourites=%zu open_ms=%.1f peak_rss_above_start_MB=%.1f most_decoded=%zu\n",
                layer->getThumbnails().size(), openMs,
                (static_cast<double>(peak) - static_cast<double>(before)) / 1024.0, mostDecoded);
    director->reset();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--measure") == 0)
        return measureFresh(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--make-favourites") == 0) {
        Setup& s = setup();
        if (!s.context) {
            std::fprintf(stderr, "no headless EGL context\n");
            return 1;
        }
        const int count = std::atoi(argv[3]);
        if (count < 1 || !makeFavourites(s, fs::absolute(argv[2]).string(), count)) {
            std::fprintf(stderr, "the favourites could not be saved under %s\n", argv[2]);
            return 1;
        }
        std::printf("%d favourites under %s/%s/fav\n", count, argv[2], FavLayer::kFolder);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
