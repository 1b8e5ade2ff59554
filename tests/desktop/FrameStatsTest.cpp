// The frame statistics' arithmetic: percentiles by nearest rank, the per-frame file, the summary
// for the whole run and for each stage the log names.
#include "FrameStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"

using desktop::FrameSample;
using desktop::FrameStats;
using desktop::percentilesOf;

namespace {

// Nearest rank takes the value at place ceil(p * n) of the sorted list and never averages two
// neighbours. Of {3, 1, 2}, p50 is place ceil(1.5) = 2, which holds 2, and p95 is place ceil(2.85)
// = 3, which holds 3. An empty list gives zeros.
TEST(FrameStatsTest, PercentilesAreByNearestRank) {
    struct Case {
        std::vector<double> values;
        double p50, p95, p99, max;
    };
    std::vector<double> hundred;
    // Filled from 100 down to 1, so the expected ranks come out only if percentilesOf orders the
    // values itself.
    for (int i = 100; i >= 1; --i)
        hundred.push_back(i);
    std::vector<double> twoHundredWithSpikes(200, 1.0);
    // Sorted, the two spikes fill places 199 and 200, while p99 reads place 198; only max sees the
    // 40.
    twoHundredWithSpikes[17] = 40.0;
    twoHundredWithSpikes[80] = 30.0;
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{7}, 7, 7, 7, 7},
        {{3, 1, 2}, 2, 3, 3, 3},
        {hundred, 50, 95, 99, 100},
        // Two slow frames in 200 are the top 1 %: p99 is the last ordinary frame.
        {twoHundredWithSpikes, 1, 1, 1, 40},
    };
    for (const Case& c : cases) {
        const desktop::Percentiles p = percentilesOf(c.values);
        // Exact comparison of doubles holds because nearest rank returns one of the given values
        // unchanged.
        EXPECT_EQ(p.p50, c.p50);
        EXPECT_EQ(p.p95, c.p95);
        EXPECT_EQ(p.p99, c.p99);
        EXPECT_EQ(p.max, c.max);
    }
}

// Blanks on both sides of the name are trimmed. A line with no colon, or with nothing before it,
// names no stage and gives an empty string.
TEST(FrameStatsTest, StageIsTheLogLineUpToItsColon) {
    EXPECT_EQ(desktop::stageOfLogLine("decoration: 100 toppings"), "decoration");
    EXPECT_EQ(desktop::stageOfLogLine("  eating : bites"), "eating");
    EXPECT_EQ(desktop::stageOfLogLine("no stage here"), "");
    EXPECT_EQ(desktop::stageOfLogLine(": nothing before"), "");
}

TEST(FrameStatsTest, FileHasALinePerFrameAndTheSummaryPerStage) {
    TempFolder folder("frame-stats");
    const std::string path = folder.path() + "/stats.txt";
    FrameStats stats;
    // The 100 is the pixel count that overdraw is measured against: frame i draws 150 * i pixels,
    // so the four frames have 1.5x, 3x, 4.5x and 6x, and p50, at place 2, is 3.00x.
    ASSERT_TRUE(stats.open(path, 100));
    for (int i = 1; i <= 4; ++i) {
        // The stage changes before the third frame is added, so frames 3 and 4 belong to "eating"
        // and frames 1 and 2 to no stage.
        if (i == 3)
            stats.setStage("eating");
        FrameSample sample;
        sample.updateMs = 0.5;
        sample.drawMs = i;
        sample.flushMs = 0.25;
        sample.frameMs = i + 1;
        sample.drawCalls = static_cast<unsigned>(10 * i);
        sample.pixels = static_cast<uint64_t>(150 * i);
        sample.damagedPixels = i == 2 ? 0 : 100;
        sample.skipped = i == 2;
        sample.peakResidentKiB = static_cast<uint64_t>(1000 * i);
        sample.scene = i < 3 ? "" : "EatScene";
        stats.add(sample);
    }
    const std::vector<std::string> lines = stats.summaryLines();
    // Matches whole lines, so labels, units and the number of decimals are part of what is
    // checked.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("[all] frames: 4"));
    EXPECT_TRUE(has("[all] frame: p50 3.00 ms, p95 5.00 ms, p99 5.00 ms, max 5.00 ms"));
    EXPECT_TRUE(has("[all] draw calls: p50 20, p95 40, p99 40, max 40"));
    EXPECT_TRUE(has("[all] overdraw: p50 3.00x, p95 6.00x, p99 6.00x, max 6.00x"));
    EXPECT_TRUE(has("[eating] frames: 2"));
    EXPECT_TRUE(has("[eating] draw: p50 3.00 ms, p95 4.00 ms, p99 4.00 ms, max 4.00 ms"));
    EXPECT_TRUE(has("[eating] pixels: p50 450, p95 600, p99 600, max 600"));
    EXPECT_TRUE(has("[all] skipped: 1 of 4 frames (25.0 %)"));
    EXPECT_TRUE(has("[eating] skipped: 0 of 2 frames (0.0 %)"));
    EXPECT_TRUE(has("[all] damaged pixels: p50 100, p95 100, p99 100, max 100"));
    // Frames before any stage was named count in the whole run only.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("[", 0) == 0; }),
              20);
    // The summary goes into the file here, each line behind "# ", so the file is read only after
    // this call.
    stats.finish();

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The leading newline shows that something precedes the first frame's line. A "-" stands for
    // an empty stage or scene, which keeps the number of columns fixed.
    EXPECT_NE(text.str().find("\n1 - 0.500 1.000 0.250 2.000 10 150 100 0 1000 -\n"),
              std::string::npos);
    EXPECT_NE(text.str().find("\n2 - 0.500 2.000 0.250 3.000 20 300 0 1 2000 -\n"),
              std::string::npos);
    EXPECT_NE(text.str().find("\n4 eating 0.500 4.000 0.250 5.000 40 600 100 0 4000 EatScene\n"),
              std::string::npos);
    EXPECT_NE(text.str().find("# [eating] frames: 2\n"), std::string::npos);
}

TEST(FrameStatsTest, AFrameAddedToAnotherStageLeavesTheCurrentOne) {
    FrameStats stats;
    stats.setStage("home");
    FrameSample sample;
    for (double ms : {1.0, 9.0, 2.0}) {
        sample.frameMs = ms;
        if (ms > 5.0)
            stats.addTo("fade", sample);
        else
            stats.add(sample);
    }
    // The sample still holds the loop's last 2.0 ms, so "fade" gets 9 and 2 while "home" keeps 1
    // and 2. "home" was never set again after the 9 ms frame.
    stats.addTo("fade", sample);
    const std::vector<std::string> lines = stats.summaryLines();
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("[home] frames: 2"));
    EXPECT_TRUE(has("[home] frame: p50 1.00 ms, p95 2.00 ms, p99 2.00 ms, max 2.00 ms"));
    EXPECT_TRUE(has("[fade] frames: 2"));
    EXPECT_TRUE(has("[fade] frame: p50 2.00 ms, p95 9.00 ms, p99 9.00 ms, max 9.00 ms"));
}

TEST(FrameStatsTest, AFileThatCannotBeMadeIsRefused) {
    FrameStats stats;
    EXPECT_FALSE(stats.open("/nonexistent-folder/stats.txt", 100));
    EXPECT_FALSE(stats.isOpen());
    // Finishing after a failed open has to be harmless, since no file is there to write to.
    stats.finish();
}

}  // namespace
