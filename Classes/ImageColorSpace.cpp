/*
 * Shifts the hue, saturation and brightness of RGBA pixels by table lookup. imageWithHSB() copies
 * the picture's bytes and passes them to recolourPixels(), which clamps and scales the offsets,
 * builds the CallTables for them and picks the kernel variant that has just the steps needed. The
 * kernel takes each pixel through hue, saturation, tone curve and alpha in that order, reusing
 * earlier results for repeated values. StaticTables do not depend on the offsets and are shared by
 * all calls.
 */
#include "Classes/ImageColorSpace.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace hsb {

namespace {

int clampChannel(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// f' = (f * 255 + 30) / 60, the scaled fraction of the hue step.
int scaledFraction(int f) {
    return (f * 255 + 30) / 60;
}

void buildStaticTables(StaticTables& t) {
    for (int max = 0; max < 256; ++max) {
        for (int min = 0; min < max; ++min) {
            const int sum = max + min;
            // With max > min the sum is 1..509, so the divisor is never 0. For max 200 and min 100
            // the sum is 300, the divisor 210 and the saturation 25500 / 210 = 121.
            const int divisor = sum / 2 <= 127 ? sum : 510 - sum;
            t.saturation[max * 256 + min] = static_cast<uint8_t>((max - min) * 255 / divisor);
        }
    }
    // Starts at 1 because delta divides; grey pixels, with delta 0, never look here.
    for (int delta = 1; delta < 256; ++delta) {
        for (int n = 0; n <= delta; ++n) {
            t.hueSixtieths[delta * 256 + n] = static_cast<uint8_t>(n * 60 / delta);
        }
    }
    for (int f = kFractionMin; f < kFractionMin + kFractionCount; ++f) {
        const int scaled = scaledFraction(f);
        // Full saturation (255) keeps the scaled fraction and lower values pull it towards 128.
        // The lowest entry, f = -59 at full saturation, is -250, which sets kMixMin.
        for (int sat = 0; sat < 256; ++sat) {
            t.mix[(f - kFractionMin) * 256 + sat] =
                static_cast<int16_t>(scaled - (scaled - 128) * (255 - sat) / 255);
        }
    }
    for (int m = kMixMin; m < kMixMin + kMixCount; ++m) {
        for (int l = 0; l < 256; ++l) {
            // Lightness 128 leaves m alone, more moves it towards 255 and less towards 0: m = 100
            // becomes 178 at l = 192 and 50 at l = 64. The clamp is needed because m itself can be
            // negative.
            const int d = l - 128;
            int v = m;
            if (d > 0) {
                v = m + ((255 - m) * d + 64) / 128;
            } else if (d < 0) {
                v = m + (m * d) / 128;
            }
            t.lightened[(m - kMixMin) * 256 + l] = static_cast<uint8_t>(clampChannel(v));
        }
    }
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c)
            t.alphaScaled[a * 256 + c] = static_cast<uint8_t>(c * a / 255);
    }
}

// Turns the shifted hue into a sixth of the colour circle (k) and a position inside it (f). For
// pixelHue 20 and offset 60 the hue is 80, so k = 1 and f = 20, mirrored to 40 because k is odd;
// green then takes the largest value, red the computed one and blue the smallest.
HueEntry makeHueEntry(int pixelHue, int offset) {
    int hue = pixelHue + offset;
    // One wrap is enough: the sum lies in -420..660 and ends up in -60..360. Division truncates
    // towards zero, so -59 gives k = 0 and f = -59, the lower bound in kFractionMin.
    if (hue < 0) {
        hue += 360;
    } else if (hue > 360) {
        hue -= 360;
    }
    const int k = hue / 60;
    int f = hue - 60 * k;
    if (k % 2 != 0)
        f = 60 - f;

    // Byte of the pixel (R 0, G 1, B 2) taking the largest, the computed and the smallest value.
    int maxAt = 0, midAt = 1, minAt = 2;
    switch (k) {
        case 1:
            midAt = 0, maxAt = 1, minAt = 2;
            break;
        case 2:
            minAt = 0, maxAt = 1, midAt = 2;
            break;
        case 3:
            minAt = 0, midAt = 1, maxAt = 2;
            break;
        case 4:
            midAt = 0, minAt = 1, maxAt = 2;
            break;
        case 5:
            maxAt = 0, minAt = 1, midAt = 2;
            break;
        default:
            break;
    }
    return HueEntry{static_cast<uint16_t>((f - kFractionMin) * 256),
                    static_cast<uint8_t>(byteShift(maxAt)), static_cast<uint8_t>(byteShift(midAt)),
                    static_cast<uint8_t>(byteShift(minAt))};
}

// The saturation factor S of a colour of saturation sat (1..255) for the scaled amount s.
int saturationFactor(int s, int sat) {
    // Reducing uses the amount directly. Raising divides 255 * 255 by the larger of sat and 255 -
    // s: s = 51 and sat = 100 give 65025 / 204 - 255 = 63. As sat is at least 1, the divisor
    // cannot be 0, even for s = 255.
    if (s <= 0)
        return s;
    return 65025 / (s + sat >= 255 ? sat : 255 - s) - 255;
}

}  // namespace

const StaticTables& staticTables() {
    static const std::unique_ptr<StaticTables> tables = [] {
        // make_unique zeroes the tables, so entries the build loops skip, such as max <= min, read
        // as 0.
        auto t = std::make_unique<StaticTables>();
        buildStaticTables(*t);
        return t;
    }();
    return *tables;
}

CallTables::CallTables(int hue, int saturation, int brightness) {
    for (int i = 0; i < kPixelHueCount; ++i)
        this->hue[i] = makeHueEntry(i + kPixelHueMin, hue);

    // Colours below 255 - s all share the factor of 255 - s; each saturation above has its own.
    const int firstOwnRow = saturation > 0 ? 255 - saturation : 255;
    // A positive s needs s + 1 rows, a negative one a single row, and 0 none. For s = 51 the first
    // own row is 204 and there are 52 rows.
    const int rows = saturation != 0 ? 256 - firstOwnRow : 0;
    m_offsets.resize(static_cast<size_t>(rows) * 511);
    for (int row = 0; row < rows; ++row) {
        // The lower bound of 1 matters for s = 255, where row 0 would otherwise divide by a
        // saturation of 0.
        const int factor = saturationFactor(saturation, std::max(firstOwnRow + row, 1));
        int16_t* out = m_offsets.data() + row * 511;
        for (int x = -255; x <= 255; ++x) {
            // The limit also keeps the value inside int16_t: sat = 1 with s = 255 has factor
            // 64770, which would take x = 255 far past it.
            out[x + 255] =
                static_cast<int16_t>(std::clamp(x + x * factor / 255, -kOffsetLimit, kOffsetLimit));
        }
    }
    for (int sat = 0; sat < 256; ++sat) {
        // These point into m_offsets, which must not be resized from here on. With no saturation
        // change they are null, so only kernels built with kSat may read them.
        offsetRows[sat] = rows ? m_offsets.data() + std::max(sat - firstOwnRow, 0) * 511 : nullptr;
    }

    // The range covers any lightness plus any limited offset, so the kernel can index with the raw
    // sum and gets the clamp for free.
    for (int i = -kOffsetLimit; i <= 255 + kOffsetLimit; ++i) {
        int c = clampChannel(i);
        // Brightening closes part of the gap to 255, darkening removes part of the value: at 127 a
        // channel of 100 becomes 177, at -127 it becomes 51.
        if (brightness > 0) {
            c = c + (255 - c) * brightness / 255;
        } else if (brightness < 0) {
            c = clampChannel(c + c * brightness / 255);
        }
        toneCurve[i + kOffsetLimit] = static_cast<uint8_t>(c);
    }
}

namespace {

int clampInput(const char* what, int value, int limit) {
    if (value < -limit || value > limit) {
        engine::logWarn("imageWithHSB: %s %d outside -%d..%d, clamped", what, value, limit, limit);
        return std::clamp(value, -limit, limit);
    }
    return value;
}

// Branch-free, by masks: channel comparisons are unpredictable in photographs.
inline int largest(int x, int y) {
    // The mask is all ones when x < y and turns x into y; otherwise it is 0 and x stays.
    return x ^ ((x ^ y) & -static_cast<int>(x < y));
}
inline int smallest(int x, int y) {
    return y ^ ((x ^ y) & -static_cast<int>(x < y));
}

// Direct-mapped: each pixel value has one possible slot and a newcomer overwrites what was there.
// Results depend on the offsets, so a cache must not outlive its kernel call.
struct PixelCache {
    static constexpr unsigned kBits = 10;
    struct Slot {
        uint32_t in;
        uint32_t out;
    };
    // The product wraps at 32 bits and its top kBits bits are the index, always within the 1024
    // slots.
    static unsigned indexOf(uint32_t word) { return (word * 2654435761u) >> (32 - kBits); }
    Slot slots[1u << kBits];
};

// Writes `out` over the run of `in` that starts at px, four pixels at a time while it lasts;
// returns the first pixel after the run.
inline uint8_t* copyRun(uint8_t* px, uint8_t* end, uint32_t in, uint32_t out) {
    const uint64_t pairIn = (uint64_t{in} << 32) | in;
    const uint64_t pairOut = (uint64_t{out} << 32) | out;
    const uint64_t quadOut[2] = {pairOut, pairOut};
    while (end - px >= 16) {
        uint64_t quad[2];
        std::memcpy(quad, px, 16);
        if (quad[0] != pairIn || quad[1] != pairIn)
            break;
        std::memcpy(px, quadOut, 16);
        px += 16;
    }
    // Finishes the run, at most three pixels. The distance to end must be a multiple of 4, or px
    // would step past it.
    for (uint32_t word; px != end; px += 4) {
        std::memcpy(&word, px, 4);
        if (word != in)
            break;
        std::memcpy(px, &out, 4);
    }
    return px;
}

// kAlpha: the brightening step, which ends with the multiply by alpha.
template <bool kHue, bool kSat, bool kAlpha>
void recolourKernel(uint8_t* pixels, size_t len, const CallTables& call) {
    const StaticTables& st = staticTables();
    const uint8_t* tone = call.toneCurve + kOffsetLimit;
    // Drawn pictures repeat few colours: remember recent results by pixel value. A zeroed
    // slot is a valid entry, since a transparent black pixel stays as it is.
    PixelCache cache{};
    // Runs of one value are the commonest repeat of all: they skip the cache.
    uint32_t lastIn = 0;
    uint32_t lastOut = 0;
    // Rounded down to whole pixels; one to three leftover bytes stay untouched.
    uint8_t* const end = pixels + (len & ~size_t{3});
    for (uint8_t* px = pixels; px != end; px += 4) {
        uint32_t word;
        std::memcpy(&word, px, 4);
        if (word == lastIn) {
            // copyRun() returns the pixel after the run, and the loop adds 4 again, hence the step
            // back.
            px = copyRun(px, end, lastIn, lastOut) - 4;
            continue;
        }
        // Every path below must also set lastOut, since the next equal pixel is written from this
        // pair without any check.
        lastIn = word;
        PixelCache::Slot& slot = cache.slots[PixelCache::indexOf(word)];
        if (slot.in == word) {
            lastOut = slot.out;
            std::memcpy(px, &lastOut, 4);
            continue;
        }
        slot.in = word;
        const int r = px[0];
        const int g = px[1];
        const int b = px[2];
        const int a = px[3];
        // Pure black keeps its value under every offset, brightening included.
        if ((r | g | b) == 0) {
            slot.out = lastOut = word;
            continue;
        }
        const int max = largest(r, largest(g, b));
        const int min = smallest(r, smallest(g, b));
        // Values and shifts travel in pairs. The hue step reorders them to largest, computed,
        // smallest, and the later steps work the same in either order.
        int v0 = r, v1 = g, v2 = b;
        unsigned s0 = byteShift(0), s1 = byteShift(1), s2 = byteShift(2);
        // Greys have no hue and no saturation to scale, so they go straight to the tone curve.
        if ((kHue || kSat) && max != min) {
            const int l = (max + min) >> 1;
            const int sat = st.saturation[max * 256 + min];
            if constexpr (kHue) {
                const int delta = max - min;
                // Selected by masks: which channel is largest is unpredictable in photographs.
                const int rMask = -static_cast<int>(r == max);
                // On a tie red wins over green and green over blue, so exactly one mask is set.
                const int gMask = ~rMask & -static_cast<int>(g == max);
                const int bMask = ~(rMask | gMask);
                const int num = ((g - b) & rMask) | ((b - r) & gMask) | ((r - g) & bMask);
                const int base = (120 & gMask) | (240 & bMask);
                // Division truncates toward zero: the quotient takes the numerator's sign.
                const int sign = num >> 31;
                // The table holds magnitudes, so the sign is taken off for the lookup and put back
                // after. For (200, 100, 150) num is -50 and delta 100, giving hue -30; an offset
                // of 60 makes it 30 and the pixel becomes (200, 150, 100).
                const int q = st.hueSixtieths[delta * 256 + ((num ^ sign) - sign)];
                const HueEntry& e = call.hue[base + ((q ^ sign) - sign) - kPixelHueMin];
                const int m = st.mix[e.mixRow + sat];
                v0 = max;
                v1 = st.lightened[(m - kMixMin) * 256 + l];
                v2 = min;
                s0 = e.maxShift, s1 = e.midShift, s2 = e.minShift;
            }
            if constexpr (kSat) {
                // Moving the row start by 255 - l lets a channel value index its distance from the
                // lightness directly; the index stays within 0..510.
                const int16_t* offsets = call.offsetRows[sat] + 255 - l;
                v0 = l + offsets[v0];
                v1 = l + offsets[v1];
                v2 = l + offsets[v2];
            }
        }
        v0 = tone[v0];
        v1 = tone[v1];
        v2 = tone[v2];
        if constexpr (kAlpha) {
            const uint8_t* scale = st.alphaScaled + a * 256;
            v0 = scale[v0];
            v1 = scale[v1];
            v2 = scale[v2];
        }
        // The alpha byte is copied from the input; even the brightening variant scales only the
        // colour channels.
        const uint32_t out = (word & (uint32_t{255} << byteShift(3))) | (uint32_t(v0) << s0) |
                             (uint32_t(v1) << s1) | (uint32_t(v2) << s2);
        slot.out = lastOut = out;
        std::memcpy(px, &out, 4);
    }
}

template <bool kHue, bool kSat>
void recolourWith(uint8_t* pixels, size_t len, const CallTables& call, int bright) {
    if (bright > 0) {
        recolourKernel<kHue, kSat, true>(pixels, len, call);
    } else {
        recolourKernel<kHue, kSat, false>(pixels, len, call);
    }
}

}  // namespace

}  // namespace hsb

void ImageColorSpace::recolourPixels(uint8_t* pixels, size_t len, int hue, int saturation,
                                     int brightness) {
    hue = hsb::clampInput("hue", hue, 360);
    // The smallest step, 1 percent, scales to 2, so a nonzero input never turns into 0 here.
    const int s = hsb::clampInput("saturation", saturation, 100) * 255 / 100;
    const int bright = hsb::clampInput("brightness", brightness, 100) * 255 / 100;
    const hsb::CallTables call(hue, s, bright);
    // The kSat variants may run only with s != 0, because CallTables leaves the offset rows null
    // otherwise.
    if (hue != 0) {
        if (s != 0) {
            hsb::recolourWith<true, true>(pixels, len, call, bright);
        } else {
            hsb::recolourWith<true, false>(pixels, len, call, bright);
        }
    } else if (s != 0) {
        hsb::recolourWith<false, true>(pixels, len, call, bright);
    } else {
        hsb::recolourWith<false, false>(pixels, len, call, bright);
    }
}

engine::Image* ImageColorSpace::imageWithHSB(engine::Image* image, int hue, int saturation,
                                             int brightness) const {
    // Tested before the pixel check, so with no offsets even a null image is simply returned.
    if (hue == 0 && saturation == 0 && brightness == 0)
        return image;
    if (!image || !image->hasPixels()) {
        engine::logDebug("Create PixelData error!");
        return nullptr;
    }
    const size_t len = image->getDataLen();
    engine::logDebug("lLen %ld", static_cast<long>(len));
    // Works on a copy, so the source picture keeps its colours and can be tinted again.
    std::vector<uint8_t> buffer(image->getData(), image->getData() + len);
    recolourPixels(buffer.data(), buffer.size(), hue, saturation, brightness);
    engine::Image* recoloured = engine::Image::createWithRGBAData(
        image->getWidth(), image->getHeight(), std::move(buffer), false);
    // The same picture in new colours shows at the same size.
    if (recoloured)
        recoloured->setDensity(image->getDensity());
    return recoloured;
}
