// Recolouring speed on 1-megapixel pictures: the production code against the plain reference
// form of the same integer algorithm, and against a plain copy of the buffer. Prints, for each
// picture and set of offsets, how many times faster the production code is and how many copies
// of the buffer its time is worth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../tests/game/ImageColorSpaceReference.h"
#include "Classes/ImageColorSpace.h"

namespace {

// Times the recolouring of three generated 1024 x 1024 RGBA pictures, beside a reference form and
// a plain copy. main builds the pictures, registers one copy benchmark for each picture and a
// reference and production pair for each picture and set of offsets, then runs them through
// CollectingReporter. The reporter leaves the fastest time under each benchmark's name in
// g_seconds, and main looks those names up again to print the ratios. Registration and lookup
// therefore have to build the names in the same way.
constexpr int kSide = 1024;
using Pixels = std::vector<uint8_t>;

// Clamps first, because converting a float outside the range of uint8_t is undefined, then drops
// the fraction: 206.25 becomes 206.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f));
}

// Like the game's pictures: a scoop on a cone, with shaded fills, a dark outline, soft edges
// and a transparent background.
Pixels drawnPicture() {
    // Starts as all zeros, so a pixel the loop skips stays transparent black.
    Pixels p(static_cast<size_t>(kSide) * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = static_cast<float>(x - 512), dy = static_cast<float>(y - 380);
            // Distance in pixels to the edge of a circle of radius 300 round (512, 380), positive
            // inside it.
            const float scoop = 300.f - std::sqrt(dx * dx + dy * dy);
            // The cone narrows linearly to its tip at y = 984: half its width is 260 * 504 / 560 =
            // 234 at y = 480 and 0 at the tip.
            const float halfWidth = 260.f * static_cast<float>(kSide - 40 - y) / 560.f;
            const float cone =
                y > 480 ? std::min(halfWidth - std::fabs(dx), kSide - 40.f - y) : -1.f;
            // The larger value joins the two shapes, so the outline and the soft edge follow their
            // common border and don't run across the overlap.
            const float inside = std::max(scoop, cone);
            if (inside <= -1.f)
                continue;
            uint8_t* px = &p[(static_cast<size_t>(y) * kSide + x) * 4];
            const float shade = 1.f - 0.35f * static_cast<float>(y) / kSide;
            if (inside < 6.f) {
                px[0] = 90, px[1] = 40, px[2] = 60;
            } else if (scoop >= cone) {
                px[0] = toByte(250 * shade), px[1] = toByte(140 * shade),
                px[2] = toByte(190 * shade);
            } else {
                const bool stripe = ((x + y) / 24) % 2 == 0;
                px[0] = toByte((stripe ? 230 : 200) * shade), px[1] = toByte(170 * shade),
                px[2] = toByte(90 * shade);
            }
            // Alpha ramps over the two pixels round the edge: inside = -1 gives 0, 0 gives 127,
            // and 1 or more gives 255 after the clamp.
            px[3] = toByte((inside + 1.f) * 127.5f);
        }
    }
    return p;
}

// Like a photograph: smooth colour fields with independent grain in each channel.
Pixels photoPicture() {
    // The fixed seed gives the same picture in each run, so timings from different runs can be
    // compared.
    std::mt19937 rng(5);
    Pixels p(static_cast<size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* px = &p[(static_cast<size_t>(y) * kSide + x) * 4];
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Draws a new whole number from -4 to 4 at each call, so the three channels of a pixel
            // don't share their grain.
            auto grain = [&] { return static_cast<float>(rng() % 9) - 4.f; };
            px[0] = toByte(128 + 90 * std::sin(fx * 0.013f + fy * 0.007f) + grain());
            px[1] = toByte(110 + 80 * std::sin(fx * 0.005f - fy * 0.011f + 1) + grain());
            px[2] = toByte(90 + 70 * std::sin((fx + fy) * 0.009f + 2) + grain());
            px[3] = 255;
        }
    }
    return p;
}

// Fills every byte, alpha included, with the low eight bits of a new random number, so a pixel
// tells nothing about its neighbours.
Pixels noisePicture() {
    std::mt19937 rng(9);
    Pixels p(static_cast<size_t>(kSide) * kSide * 4);
    for (auto& v : p)
        v = static_cast<uint8_t>(rng());
    return p;
}

// One set of arguments for both recolouring functions; name only labels the benchmark. The numbers
// are signed, as mint shows.
struct Offsets {
    const char* name;
    int hue, saturation, brightness;
};
// The tints the ice-cream steps ask for.
const Offsets kOffsets[] = {
    {"strawberry", 71, 0, 0}, {"vanilla", 120, 8, 21}, {"mint", -83, -21, 0}};

// Fastest time in seconds under the registered name, such as "production/drawn/mint". Filled
// during the run and read by main afterwards.
std::map<std::string, double> g_seconds;

// Keeps the fastest repetition of each benchmark: the machine's other work only adds time.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_report_aggregates_only=true only the aggregates come here; the
            // "min" statistic each benchmark computes is then its fastest repetition.
            if (run.run_type != Run::RT_Iteration && run.aggregate_name != "min")
                continue;
            // The adjusted time is for one iteration in the run's own unit, so it is divided by
            // the units in a second: 2.5 ms gives 2.5 / 1000 = 0.0025.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // function_name is the name as registered. The full run name would also carry a suffix
            // such as /real_time, and the lookups in main would miss it.
            auto [it, added] = g_seconds.emplace(run.run_name.function_name, seconds);
            if (!added)
                it->second = std::min(it->second, seconds);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// The library calls this with the times of one benchmark's repetitions and reports the result as
// the "min" aggregate that ReportRuns accepts.
double fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

int main(int argc, char** argv) {
    // Has to outlive RunSpecifiedBenchmarks, because the registered lambdas hold pointers into it.
    const std::pair<const char*, Pixels> pictures[] = {
        {"drawn", drawnPicture()}, {"photo", photoPicture()}, {"noise", noisePicture()}};
    std::vector<std::string> names;
    for (const auto& [pictureName, source] : pictures) {
        // A plain pointer, since a C++17 lambda can't capture a structured binding. It also spares
        // each benchmark its own copy of 4 MiB.
        const Pixels* in = &source;
        const std::string copy = std::string("copy/") + pictureName;
        benchmark::RegisterBenchmark(copy.c_str(),
                                     [in](benchmark::State& state) {
                                         // Allocated before the loop, so the allocation stays out
                                         // of the time.
                                         Pixels out(in->size());
                                         for (auto _ : state) {
                                             std::memcpy(out.data(), in->data(), in->size());
                                             // With ClobberMemory this makes the compiler treat
                                             // the buffer as read; otherwise it could drop a
                                             // memcpy whose result nothing uses.
                                             benchmark::DoNotOptimize(out.data());
                                             benchmark::ClobberMemory();
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->ComputeStatistics("min", fastest);
        for (const Offsets& o : kOffsets) {
            const std::string suffix = std::string(pictureName) + "/" + o.name;
            benchmark::RegisterBenchmark(("reference/" + suffix).c_str(),
                                         [in, o](benchmark::State& state) {
                                             Pixels out(in->size());
                                             for (auto _ : state) {
                                                 // Takes the number of pixels, 1048576 here, where
                                                 // recolourPixels below takes the number of bytes,
                                                 // 4194304.
                                                 reference::recolour(in->data(), out.data(),
                                                                     in->size() / 4, o.hue,
                                                                     o.saturation, o.brightness);
                                                 benchmark::DoNotOptimize(out.data());
                                                 benchmark::ClobberMemory();
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->ComputeStatistics("min", fastest);
            // The work of imageWithHSB: one copy of the pixels, recoloured in place.
            benchmark::RegisterBenchmark(("production/" + suffix).c_str(),
                                         [in, o](benchmark::State& state) {
                                             Pixels out(in->size());
                                             for (auto _ : state) {
                                                 // recolourPixels overwrites its input, so without a
                                                 // fresh copy the second iteration would recolour an
                                                 // already recoloured picture. The copy counts in the
                                                 // production time.
                                                 std::memcpy(out.data(), in->data(), in->size());
                                                 ImageColorSpace::recolourPixels(
                                                     out.data(), out.size(), o.hue, o.saturation,
                                                     o.brightness);
                                                 benchmark::DoNotOptimize(out.data());
                                                 benchmark::ClobberMemory();
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->ComputeStatistics("min", fastest);
            names.push_back(suffix);
        }
    }

    // Five repetitions unless the command line asks otherwise; the ratios use the fastest.
    std::vector<char*> args(argv, argv + argc);
    // Goes in front of the user's arguments, so a repetitions flag from the command line is parsed
    // later and wins. args points into this string, which must therefore stay alive and unchanged.
    std::string repetitions = "--benchmark_repetitions=5";
    args.insert(args.begin() + 1, repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-22s %22s %22s\n", "picture/offsets", "reference / production",
                "production / copy");
    for (const std::string& name : names) {
        const auto reference = g_seconds.find("reference/" + name);
        const auto production = g_seconds.find("production/" + name);
        // Copying doesn't depend on the offsets, so "drawn/mint" is compared with "copy/drawn".
        const auto copy = g_seconds.find("copy/" + name.substr(0, name.find('/')));
        // A --benchmark_filter may have left out one of the three, and then the row has no ratios
        // to show.
        if (reference == g_seconds.end() || production == g_seconds.end() ||
            copy == g_seconds.end()) {
            continue;
        }
        // Times of 40 ms for the reference, 5 ms for production and 0.5 ms for the copy print as
        // 8.0x and 10.0x.
        std::printf("%-22s %21.1fx %21.1fx\n", name.c_str(), reference->second / production->second,
                    production->second / copy->second);
    }
    return 0;
}
