// What `--frame-stats` adds to each frame: the runner's clock readings and one sample written
// to the file as the frame ends. Compare the time per frame with a stage's frame times to see
// the share of the frame the figures cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "FrameStats.h"

namespace {

void BM_RecordOneFrame(benchmark::State& state) {
    const std::string path = std::string(P_tmpdir) + "/frame_stats_bench.txt";
    desktop::FrameStats stats;
    if (!stats.open(path, 1920ull * 1080ull)) {
        state.SkipWithError("cannot open the statistics file");
        return;
    }
    stats.setStage("decoration");
    uint64_t frame = 0;
    for (auto _ : state) {
        // The runner reads the clock at the top of the loop, around the update and the flush,
        // and once more when it records.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const Clock::time_point loopEnd = Clock::now();
        const Clock::time_point flush = Clock::now();
        const Clock::time_point end = Clock::now();
        using Ms = std::chrono::duration<double, std::milli>;
        desktop::FrameSample sample;
        sample.drawMs = 4.0 + (frame % 7) * 0.1;
        sample.updateMs = Ms(loopEnd - start).count();
        sample.flushMs = Ms(end - flush).count();
        sample.frameMs = Ms(end - start).count() + 5.0;
        sample.drawCalls = 12 + frame % 5;
        sample.pixels = 2073600ull * 2 + frame;
        stats.add(sample);
        ++frame;
    }
    stats.finish();
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations());
}
// At 60 frames a second, a minute of play is 3,600 frames: the summary's cost comes once, at exit.
BENCHMARK(BM_RecordOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
