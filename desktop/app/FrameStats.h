// Per-frame timings and drawing figures of a run, written to a file as the frames go and
// summed up as percentiles at the end, for the whole run and for each stage the run's log
// names (the part of a script's log line before its first colon).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace desktop {

struct FrameSample {
    double updateMs = 0.0;
    double drawMs = 0.0;
    // The driver's flush (headless) or the buffer swap (in a window).
    double flushMs = 0.0;
    // The whole frame, from the top of the loop to after the flush or swap.
    double frameMs = 0.0;
    unsigned drawCalls = 0;
    uint64_t pixels = 0;
    // The area the frame was drawn again in (the whole screen on a full redraw).
    uint64_t damagedPixels = 0;
    // Nothing was drawn: nothing on the screen changed.
    bool skipped = false;
    // The process's peak resident set so far, after the frame (0 where unknown).
    uint64_t peakResidentKiB = 0;
    // The running scene's class after the frame ("-" for none).
    std::string scene;
};

// p50, p95 and p99 by nearest rank (the smallest value with at least that share of the values
// at or below it) and the largest; all zero for no values.
struct Percentiles {
    double p50 = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};
Percentiles percentilesOf(std::vector<double> values);

class FrameStats {
public:
    FrameStats() = default;
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Opens the file for the per-frame lines (replacing it); false with errno set if it cannot.
    // `screenPixels` is the frame's area, the unit of the overdraw figure.
    bool open(const std::string& path, uint64_t screenPixels);
    bool isOpen() const { return m_file != nullptr; }
    // Frames added from now on belong to this stage; empty: none named.
    void setStage(const std::string& stage);
    void add(const FrameSample& sample);
    // Adds a frame to the named stage, such as the frames of a fade between scenes, which
    // belong to no script stage; the stage set by setStage stays for the frames after it.
    void addTo(const std::string& stage, const FrameSample& sample);
    size_t frameCount() const { return m_samples.size(); }

    // The summary: for the whole run and then each stage in the order first shown, one line
    // per figure, such as "frame: p50 4.10 ms, p95 5.02 ms, p99 12.30 ms, max 20.00 ms", and
    // the share of frames skipped, "skipped: 120 of 300 frames (40.0 %)".
    std::vector<std::string> summaryLines() const;
    // Appends the summary to the file, logs it and closes the file.
    void finish();

private:
    size_t stageIndex(const std::string& stage);
    void append(const FrameSample& sample, size_t stage);

    struct Entry {
        FrameSample sample;
        size_t stage;
    };
    std::vector<std::string> linesFor(const std::string& label, size_t stage) const;

    std::FILE* m_file = nullptr;
    uint64_t m_screenPixels = 0;
    std::vector<Entry> m_samples;
    // Stage names in the order first shown; index 0 is the unnamed stage.
    std::vector<std::string> m_stages{""};
    size_t m_stage = 0;
};

// The stage a script log line names: the text before its first colon, trimmed; empty when
// the line has no colon.
std::string stageOfLogLine(const std::string& text);

}  // namespace desktop
