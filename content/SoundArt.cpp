/*
 * Turns a manifest entry into audio. synthesise finds the generator function for the entry's art,
 * lets it write raw samples at whatever level suits it, then shapes them into a loop or a one-shot
 * and scales the peak; writeMp3 encodes such samples to a file. Some generators write past the
 * requested length: a loop blends that surplus into its start, a one-shot drops it. Noise is
 * seeded from the entry's path, so it repeats from run to run.
 */
#include "SoundArt.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDt = 1.0 / kSampleRate;

// Deterministic noise: xorshift seeded from the file's path.
class Noise {
public:
    explicit Noise(const std::string& seedText) {
        uint32_t h = 2166136261u;
        for (unsigned char c : seedText) {
            h = (h ^ c) * 16777619u;
        }
        // Xorshift never leaves zero, so a zero hash is replaced by 1.
        m_state = h ? h : 1;
    }
    double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The low 24 bits divided this way span 0 to about 2, so the result runs from -1 to about
        // 1; 0x7FFFFF gives 0.
        return (m_state & 0xFFFFFF) / double(0x7FFFFF) - 1.0;
    }

private:
    uint32_t m_state;
};

// A one-pole low-pass filter.
struct LowPass {
    double y = 0;
    double k = 1;
    // k is the share of the gap to the input closed per sample, about 0.30 for a 2500 Hz cutoff. y
    // carries over between calls, so samples must be fed once each and in order.
    LowPass(double cutoff) : k(1 - std::exp(-2 * kPi * cutoff * kDt)) {}
    double operator()(double x) { return y += k * (x - y); }
};

// Rises linearly to 1 over attack seconds, then falls by a factor of e every decay seconds. A t
// below zero gives a negative level, so callers with delayed hits mask the time before the hit.
double envelope(double t, double attack, double decay) {
    return (t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / decay);
}

// A soft bell: a sine with a few decaying harmonics.
double bell(double t, double freq, double decay) {
    if (t < 0) {
        return 0;
    }
    const double e = envelope(t, 0.004, decay);
    return e *
           (std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t) * std::exp(-t * 6) +
            0.12 * std::sin(6 * kPi * freq * t) * std::exp(-t * 10));
}

// Fades the ends so a one-shot sound never clicks.
void fadeEnds(std::vector<float>& s, double seconds) {
    // The cap at half the length keeps the two ramps from overlapping, and gives n = 0 for an
    // empty or one-sample sound. At 0.004 s a ramp is 176 samples.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Folds what rings past the end back onto the start, so the sound repeats without a seam.
std::vector<float> wrapLoop(const std::vector<double>& x, size_t length) {
    std::vector<float> out(length);
    for (size_t i = 0; i < x.size(); ++i) {
        out[i % length] += static_cast<float>(x[i]);
    }
    return out;
}

void normalise(std::vector<float>& s, double peak) {
    float top = 0;
    for (float v : s) {
        top = std::max(top, std::fabs(v));
    }
    // Silence has no peak to scale by; dividing by zero would turn it into NaN.
    if (top > 0) {
        for (float& v : s) {
            v = static_cast<float>(v * peak / top);
        }
    }
}

using Synth = std::function<void(const ManifestEntry&, size_t, Noise&, std::vector<double>&)>;

const double kPentatonic[] = {523.25, 587.33, 659.25, 783.99, 880.00, 1046.5, 1174.7, 1318.5};

void tune(const ManifestEntry&, size_t n, Noise&, std::vector<double>& x) {
    // Sixteen beats of eighth notes over a bass; each note rings on past its slot.
    static const int melody[32] = {0, 2, 4, 2, 3, 4, 5, 4, 2, 3, 1, 2, 0, 1, 2, -1,
                                   4, 5, 6, 5, 4, 3, 2, 3, 4, 2, 3, 1, 2, 1, 0, -1};
    static const double bass[4] = {130.81, 174.61, 196.00, 130.81};
    const double slot = double(n) / kSampleRate / 32;
    // The extra second holds the ring of the last notes, which wrapLoop folds onto the start when
    // the tune loops.
    x.assign(n + kSampleRate, 0.0);
    for (int k = 0; k < 32; ++k) {
        const size_t start = static_cast<size_t>(k * slot * kSampleRate);
        for (size_t i = start; i < x.size() && i < start + kSampleRate; ++i) {
            const double t = (i - start) * kDt;
            if (melody[k] >= 0) {
                x[i] += 0.5 * bell(t, kPentatonic[melody[k]], 0.32);
            }
            // The bass sounds on even slots, one per beat, and moves on every eight slots, so
            // slots 8 to 15 use 174.61 Hz.
            if (k % 2 == 0) {
                const double f = bass[(k / 8) % 4];
                x[i] += 0.25 * envelope(t, 0.01, 0.25) * std::sin(2 * kPi * f * t);
            }
        }
    }
}

void arpeggio(const ManifestEntry& e, size_t n, Noise&, std::vector<double>& x) {
    const int notes = static_cast<int>(e.number("notes", 4));
    const double dir = e.number("direction", 1);
    const double base = e.number("pitch", 523.25);
    // The spare 1.5 steps leave the last note 2.5 steps to ring: four notes in 1.1 s start 0.2 s
    // apart, the last at 0.6 s.
    const double step = double(n) / kSampleRate / (notes + 1.5);
    for (size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        for (int k = 0; k < notes; ++k) {
            const int index = dir > 0 ? k : notes - 1 - k;
            // Notes lie four semitones apart, or five when there are at most two. Four notes span
            // 0, 4, 8 and 12 semitones, so the highest is an octave above base.
            const double f = base * std::pow(2.0, (index * (notes > 2 ? 4 : 5)) / 12.0);
            x[i] += bell(t - k * step, f, step * 2.5);
        }
    }
}

void sweep(const ManifestEntry& e, size_t n, Noise& noise, std::vector<double>& x) {
    const double from = e.number("pitch", 800), to = e.number("to", 200);
    const double mixNoise = e.number("noise", 0.3);
    double phase = 0;
    LowPass lp(2500);
    for (size_t i = 0; i < n; ++i) {
        const double u = double(i) / n;
        // Glides by equal ratios, so 800 to 200 passes 400 halfway. Both ends must be above zero.
        const double f = from * std::pow(to / from, u);
        // The pitch moves, so phase is summed sample by sample to keep the wave continuous.
        phase += 2 * kPi * f * kDt;
        const double body = std::sin(phase) * (1 - mixNoise) + lp(noise.next()) * mixNoise * 3;
        x[i] = body * std::sin(kPi * u);
    }
}

void blip(const ManifestEntry& e, size_t n, Noise&, std::vector<double>& x) {
    const double f = e.number("pitch", 1200);
    for (size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        x[i] = envelope(t, 0.003, 0.05) *
               (std::sin(2 * kPi * f * t) + 0.5 * std::sin(3 * kPi * f * t));
    }
}

void pop(const ManifestEntry& e, size_t n, Noise&, std::vector<double>& x) {
    const double f = e.number("pitch", 600);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // The pitch factor drops from 1.6 to 0.7 over the first 80 ms and then holds: 600 Hz
        // starts at 960 and settles at 420.
        phase += 2 * kPi * f * (1.6 - 0.9 * std::min(1.0, t / 0.08)) * kDt;
        x[i] = envelope(t, 0.002, 0.06) * std::sin(phase);
    }
}

void hiss(const ManifestEntry& e, size_t n, Noise& noise, std::vector<double>& x) {
    LowPass a(1800), b(400);
    const double tone = e.number("tone", 0.1);
    // The extra quarter is the tail that a loop cross-fades into its head.
    x.assign(n + n / 4, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i * kDt;
        const double grain = a(noise.next()) - b(noise.next()) * 0.5;
        x[i] = grain * (0.8 + 0.2 * std::sin(2 * kPi * 3 * t)) + tone * std::sin(2 * kPi * 90 * t);
    }
}

void crack(const ManifestEntry&, size_t n, Noise& noise, std::vector<double>& x) {
    LowPass lp(3000);
    for (size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // A weaker click follows 70 ms after the first. The comparison yields 0 until then,
        // masking the shifted envelope's negative times.
        const double click =
            envelope(t, 0.001, 0.012) + 0.6 * envelope(t - 0.07, 0.001, 0.02) * (t > 0.07);
        x[i] = lp(noise.next()) * 2.5 * click +
               0.3 * envelope(t, 0.002, 0.05) * std::sin(2 * kPi * 180 * t);
    }
}

void gurgle(const ManifestEntry& e, size_t n, Noise& noise, std::vector<double>& x) {
    const double f = e.number("pitch", 200);
    LowPass lp(900);
    x.assign(e.flag("loop") ? n + n / 4 : n, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i * kDt;
        const double wobble = std::sin(2 * kPi * 7 * t) * std::sin(2 * kPi * 2.3 * t);
        x[i] = 0.6 * std::sin(2 * kPi * f * (1 + 0.35 * wobble) * t) *
                   (0.5 + 0.5 * std::fabs(wobble)) +
               lp(noise.next()) * 1.5;
    }
}

void motor(const ManifestEntry& e, size_t n, Noise& noise, std::vector<double>& x) {
    const double f = e.number("pitch", 110);
    LowPass lp(1200);
    x.assign(n + n / 4, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i * kDt;
        // A sawtooth in -1..1, twice the signed distance of f * t from the nearest whole number:
        // 0.25 gives 0.5 and 0.75 gives -0.5.
        const double saw = 2 * (f * t - std::floor(f * t + 0.5));
        x[i] = 0.5 * lp(saw) + 0.15 * std::sin(2 * kPi * f * 6 * t) + 0.08 * noise.next();
    }
}

void swish(const ManifestEntry&, size_t n, Noise& noise, std::vector<double>& x) {
    LowPass a(2600), b(600);
    x.assign(n + n / 4, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i * kDt;
        // Squaring makes both halves of the 1 Hz sine positive, giving two strokes a second,
        // silent at 0 and 0.5 s and loudest at 0.25 s.
        const double stroke = std::pow(std::sin(kPi * 2 * t), 2);
        x[i] = (a(noise.next()) - b(noise.next())) * stroke * 2;
    }
}

void boing(const ManifestEntry& e, size_t n, Noise&, std::vector<double>& x) {
    const double f = e.number("pitch", 260);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // Starts at 1.5 times the pitch and settles onto it with an 8% vibrato, so 260 Hz begins
        // at 390.
        phase +=
            2 * kPi * f * (1 + 0.5 * std::exp(-t * 8) + 0.08 * std::sin(2 * kPi * 14 * t)) * kDt;
        x[i] = envelope(t, 0.005, 0.18) * std::sin(phase);
    }
}

void ticking(const ManifestEntry&, size_t n, Noise& noise, std::vector<double>& x) {
    const double seconds = double(n) / kSampleRate;
    LowPass lp(5000);
    for (size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // beat restarts every 0.25 s and retriggers the tick. The 2400 Hz tone fits 600 whole
        // cycles in that time, so each tick starts at the same phase.
        const double beat = std::fmod(t, 0.25);
        if (t < seconds - 0.6) {
            x[i] = lp(noise.next()) * envelope(beat, 0.0005, 0.006) * 2.5 +
                   0.3 * envelope(beat, 0.0005, 0.01) * std::sin(2 * kPi * 2400 * t);
        }
        // The bell takes over for the last 0.6 s; before that its time is negative and bell
        // returns 0.
        x[i] += bell(t - (seconds - 0.6), 1568, 0.2);
    }
}

void clink(const ManifestEntry&, size_t n, Noise&, std::vector<double>& x) {
    static const double hits[][2] = {
        {0.0, 2637}, {0.09, 3136}, {0.2, 2349}, {0.33, 3520}, {0.45, 2794}};
    for (size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // Hits are summed because one can still ring when the next starts, which relies on x
        // arriving zeroed.
        for (const auto& h : hits) {
            x[i] += t >= h[0]
                        ? envelope(t - h[0], 0.001, 0.05) * std::sin(2 * kPi * h[1] * (t - h[0]))
                        : 0;
        }
    }
}

void crunch(const ManifestEntry&, size_t n, Noise& noise, std::vector<double>& x) {
    LowPass lp(2200);
    for (size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // Three bursts at 0, 60 and 130 ms, each weaker than the last, shape one stream of
        // filtered noise.
        const double bursts = envelope(t, 0.001, 0.03) +
                              0.7 * (t > 0.06) * envelope(t - 0.06, 0.001, 0.03) +
                              0.5 * (t > 0.13) * envelope(t - 0.13, 0.001, 0.04);
        x[i] = lp(noise.next()) * 3 * bursts;
    }
}

const std::map<std::string, Synth>& synths() {
    static const std::map<std::string, Synth> table = {
        {"tune", tune},   {"arpeggio", arpeggio}, {"sweep", sweep}, {"blip", blip},
        {"pop", pop},     {"hiss", hiss},         {"crack", crack}, {"gurgle", gurgle},
        {"motor", motor}, {"swish", swish},       {"boing", boing}, {"ticking", ticking},
        {"clink", clink}, {"crunch", crunch},
    };
    return table;
}

}  // namespace

bool synthesise(const ManifestEntry& entry, std::vector<float>& samples, std::string& error) {
    const auto it = synths().find(entry.art);
    if (it == synths().end()) {
        error = entry.path + ": no sound called \"" + entry.art + "\"";
        return false;
    }
    const size_t n = static_cast<size_t>(std::lround(entry.seconds * kSampleRate));
    std::vector<double> x(n, 0.0);
    Noise noise(entry.path);
    // x goes in as n zeros, which generators that add into it depend on, and may come back longer.
    it->second(entry, n, noise, x);
    if (entry.flag("loop")) {
        // The tune is left out because its surplus is notes ringing out, to be added to the
        // opening; a fade would start by silencing the first note.
        if (x.size() > n && entry.art != "tune") {
            // Cross-fade the extra tail into the head, so the seam falls inside a fade.
            const size_t extra = x.size() - n;
            for (size_t i = 0; i < extra; ++i) {
                // At i = 0 the head is purely x[n], the sample that follows x[n - 1], so the jump
                // from end to start continues the sound; the head's own samples then take over.
                const double g = double(i) / extra;
                x[i] = x[i] * g + x[n + i] * (1 - g);
            }
            x.resize(n);
        }
        samples = wrapLoop(x, n);
    } else {
        // The cut must precede the fade, or the faded end would be the part thrown away.
        x.resize(n);
        samples.assign(x.begin(), x.end());
        fadeEnds(samples, 0.004);
    }
    // Runs last so the peak is measured after folding and fading; quiet sounds are raised as well
    // as loud ones lowered.
    normalise(samples, entry.flag("loop") ? 0.6 : 0.8);
    return true;
}

bool writeMp3(const std::string& file, const std::vector<float>& samples, std::string& error) {
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    }
    // LAME's worst case is 1.25 bytes per sample plus 7200, with another 7200 here for the flush:
    // 44100 samples get 69525 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 * 2);
    int written = 0;
    {
        // LAME sets up shared tables on first use; one encoder at a time keeps that safe.
        static std::mutex lameMutex;
        std::lock_guard<std::mutex> lock(lameMutex);
        lame_global_flags* gf = lame_init();
        if (!gf) {
            error = file + ": LAME failed to start";
            return false;
        }
        lame_set_num_channels(gf, 1);
        lame_set_in_samplerate(gf, kSampleRate);
        lame_set_out_samplerate(gf, kSampleRate);
        lame_set_mode(gf, MONO);
        lame_set_VBR(gf, vbr_off);
        lame_set_brate(gf, 96);
        lame_set_quality(gf, 5);
        // With this tag on, LAME emits a placeholder first frame to be filled in after encoding,
        // and nothing here goes back to do that.
        lame_set_bWriteVbrTag(gf, 0);
        lame_set_write_id3tag_automatic(gf, 0);
        // A negative rc skips the later steps, yet lame_close still runs.
        int rc = lame_init_params(gf);
        if (rc >= 0) {
            rc = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                    mp3.data(), static_cast<int>(mp3.size()));
        }
        if (rc >= 0) {
            written = rc;
            // The encoder holds back samples that do not fill a frame; the flush puts them out
            // right behind the bytes already written.
            rc =
                lame_encode_flush(gf, mp3.data() + written, static_cast<int>(mp3.size()) - written);
        }
        lame_close(gf);
        if (rc < 0) {
            error = file + ": LAME encoding failed (" + std::to_string(rc) + ")";
            return false;
        }
        written += rc;
    }
    FILE* fp = std::fopen(file.c_str(), "wb");
    if (!fp) {
        error = file + ": cannot create";
        return false;
    }
    const bool ok = std::fwrite(mp3.data(), 1, written, fp) == static_cast<size_t>(written);
    // fclose is tested first so the file is closed even after a short write. It also flushes
    // buffered bytes, so a full disk may only show here.
    if (std::fclose(fp) != 0 || !ok) {
        error = file + ": write failed";
        return false;
    }
    return true;
}

}  // namespace content
