/*
 * Collects frame samples in memory, tagged with an index into a list of stage names, and works out
 * percentile lines from them on request. A sample takes either the current stage or one given by
 * name; both routes meet in append, which also writes the frame's line at once while a file is
 * open. Opening a file starts samples and stages afresh, so it comes before the frames to be
 * measured. Finishing writes the summary and closes the file; destruction without it closes the
 * file with no summary.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace desktop {

namespace {

// Stands for no stage filter in linesFor. It cannot clash with a real stage, since no vector holds
// enough names to reach this index.
constexpr size_t kAllStages = std::numeric_limits<size_t>::max();

// The `*` in each `%.*f` takes its precision from the `decimals` argument before the value, so
// times print as "1.25 ms" and counts as "12" through the same code.
std::string format(const char* name, const Percentiles& p, const char* unit, int decimals) {
    char line[256];
    std::snprintf(line, sizeof line, "%s: p50 %.*f%s, p95 %.*f%s, p99 %.*f%s, max %.*f%s", name,
                  decimals, p.p50, unit, decimals, p.p95, unit, decimals, p.p99, unit, decimals,
                  p.max, unit);
    return line;
}

}  // namespace

// Takes its vector by value because it sorts it; the caller's order is untouched.
Percentiles percentilesOf(std::vector<double> values) {
    Percentiles result;
    if (values.empty())
        return result;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // For 10 values, p95 gives ceil(9.5) = 10, the largest; for 100 values it gives rank 95, index
    // 94. Taking off 1e-9 keeps a product that rounding left just above a whole number from moving
    // up a rank.
    auto rank = [&](double share) {
        // The smallest rank r with r >= share * n, counted from 1.
        const auto r = static_cast<size_t>(std::ceil(share * static_cast<double>(n) - 1e-9));
        return values[std::clamp<size_t>(r, 1, n) - 1];
    };
    result.p50 = rank(0.50);
    result.p95 = rank(0.95);
    result.p99 = rank(0.99);
    result.max = values.back();
    return result;
}

// For "  intro : start" the name begins at 2 and the colon is at 8; the search back from 7 ends at
// 6, which gives "intro".
std::string stageOfLogLine(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return {};
    const size_t begin = text.find_first_not_of(" \t");
    // Only blanks, or nothing, stand before the colon. Past this check the colon is at 1 or later,
    // so `colon - 1` below cannot wrap round.
    if (begin >= colon)
        return {};
    const size_t end = text.find_last_not_of(" \t", colon - 1);
    return text.substr(begin, end - begin + 1);
}

FrameStats::~FrameStats() {
    if (m_file)
        std::fclose(m_file);
}

bool FrameStats::open(const std::string& path, uint64_t screenPixels) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    // The old file is closed only once the new one is open, so a failed call leaves the current
    // file, samples and stages as they were.
    if (m_file)
        std::fclose(m_file);
    m_file = file;
    m_screenPixels = screenPixels;
    m_samples.clear();
    // Entries hold indices into this list, so it is reset together with the samples. The empty
    // name must stay at index 0, where m_stage points next.
    m_stages.assign(1, "");
    m_stage = 0;
    std::fprintf(m_file,
                 "# frame stage update_ms draw_ms flush_ms frame_ms draw_calls pixels "
                 "damaged_pixels skipped peak_kib scene (screen %llu pixels)\n",
                 static_cast<unsigned long long>(screenPixels));
    return true;
}

// Finds the stage or appends it. A new name lands at the old size, which is the index already
// computed, and earlier indices stay valid because names are only added at the end.
size_t FrameStats::stageIndex(const std::string& stage) {
    const auto index =
        static_cast<size_t>(std::find(m_stages.begin(), m_stages.end(), stage) - m_stages.begin());
    if (index == m_stages.size())
        m_stages.push_back(stage);
    return index;
}

void FrameStats::setStage(const std::string& stage) {
    m_stage = stageIndex(stage);
}

void FrameStats::add(const FrameSample& sample) {
    append(sample, m_stage);
}

void FrameStats::addTo(const std::string& stage, const FrameSample& sample) {
    append(sample, stageIndex(stage));
}

void FrameStats::append(const FrameSample& sample, size_t stageIndex) {
    // The sample is kept even with no file open, so summaryLines works without one. Pushing first
    // also makes the size below the frame's number, counted from 1.
    m_samples.push_back(Entry{sample, stageIndex});
    if (m_file) {
        const std::string& stage = m_stages[stageIndex];
        // An empty stage or scene is written as "-", so that its column is not left blank.
        std::fprintf(m_file, "%zu %s %.3f %.3f %.3f %.3f %u %llu %llu %d %llu %s\n",
                     m_samples.size(), stage.empty() ? "-" : stage.c_str(), sample.updateMs,
                     sample.drawMs, sample.flushMs, sample.frameMs, sample.drawCalls,
                     static_cast<unsigned long long>(sample.pixels),
                     static_cast<unsigned long long>(sample.damagedPixels), sample.skipped ? 1 : 0,
                     static_cast<unsigned long long>(sample.peakResidentKiB),
                     sample.scene.empty() ? "-" : sample.scene.c_str());
    }
}

std::vector<std::string> FrameStats::linesFor(const std::string& label, size_t stage) const {
    std::vector<double> update, draw, flush, frame, calls, pixels, overdraw, damaged;
    size_t skipped = 0;
    for (const Entry& entry : m_samples) {
        if (stage != kAllStages && entry.stage != stage)
            continue;
        const FrameSample& s = entry.sample;
        update.push_back(s.updateMs);
        draw.push_back(s.drawMs);
        flush.push_back(s.flushMs);
        frame.push_back(s.frameMs);
        calls.push_back(s.drawCalls);
        pixels.push_back(static_cast<double>(s.pixels));
        damaged.push_back(static_cast<double>(s.damagedPixels));
        // Skipped frames are counted here but also stay in the percentiles above, so many of them
        // pull the figures down.
        skipped += s.skipped ? 1 : 0;
        // With a screen of 1000 pixels, 1500 drawn pixels give 1.50x. A screen size of zero gives
        // 0 rather than a division by zero.
        overdraw.push_back(m_screenPixels
                               ? static_cast<double>(s.pixels) / static_cast<double>(m_screenPixels)
                               : 0.0);
    }
    // A stage can be named and get no frames; it then adds no lines, and the share of skipped
    // frames below never divides by zero.
    if (frame.empty())
        return {};
    const std::string prefix = label + " ";
    char count[128];
    std::snprintf(count, sizeof count, "%sframes: %zu", prefix.c_str(), frame.size());
    char skips[128];
    std::snprintf(skips, sizeof skips, "%sskipped: %zu of %zu frames (%.1f %%)", prefix.c_str(),
                  skipped, frame.size(),
                  100.0 * static_cast<double>(skipped) / static_cast<double>(frame.size()));
    return {count,
            prefix + format("update", percentilesOf(update), " ms", 2),
            prefix + format("draw", percentilesOf(draw), " ms", 2),
            prefix + format("flush", percentilesOf(flush), " ms", 2),
            prefix + format("frame", percentilesOf(frame), " ms", 2),
            prefix + format("draw calls", percentilesOf(calls), "", 0),
            prefix + format("pixels", percentilesOf(pixels), "", 0),
            prefix + format("overdraw", percentilesOf(overdraw), "x", 2),
            prefix + format("damaged pixels", percentilesOf(damaged), "", 0),
            skips};
}

std::vector<std::string> FrameStats::summaryLines() const {
    std::vector<std::string> lines = linesFor("[all]", kAllStages);
    for (size_t stage = 0; stage < m_stages.size(); ++stage) {
        // Frames of the unnamed stage count under "[all]" and get no section of their own.
        if (m_stages[stage].empty())
            continue;
        const std::vector<std::string> more = linesFor("[" + m_stages[stage] + "]", stage);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

// A second call does nothing, since the first clears m_file. The samples stay, so the summary can
// still be asked for afterwards.
void FrameStats::finish() {
    if (!m_file)
        return;
    for (const std::string& line : summaryLines()) {
        std::fprintf(m_file, "# %s\n", line.c_str());
        engine::log(engine::kGameLogTag, engine::LogPriority::Info, "frame stats %s", line.c_str());
    }
    std::fclose(m_file);
    m_file = nullptr;
}

}  // namespace desktop
