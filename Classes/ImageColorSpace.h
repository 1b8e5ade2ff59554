// Recolours an RGBA picture by a hue, saturation and brightness offset in integer arithmetic;
// the ice-cream steps tint one flavour's pictures into the others with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Image;
}

class ImageColorSpace {
public:
    // hue in degrees (-360..360), saturation and brightness in percent (-100..100); values
    // outside are clamped with a log line. Returns a new image (autoreleased), the given image
    // itself when all three are 0, or nullptr when the image has no pixel data.
    engine::Image* imageWithHSB(engine::Image* image, int hue, int saturation,
                                int brightness) const;

    // The per-pixel work of imageWithHSB on `len` bytes of RGBA pixels, in place.
    static void recolourPixels(uint8_t* pixels, size_t len, int hue, int saturation,
                               int brightness);
};

// The tables the recolouring runs on. Each replaces a piece of the per-pixel arithmetic with a
// lookup that is exact over the piece's whole input domain; they are open so that tests can
// check every entry.
namespace hsb {

// Channels are 0..255; the saturation of a colour is 1..255; the fraction f of the hue step is
// -59..60 before scaling, and the mixed value m before the lightness correction -250..255.
inline constexpr int kFractionMin = -59;
inline constexpr int kFractionCount = 120;
inline constexpr int kMixMin = -250;
inline constexpr int kMixCount = 506;
// A colour's own hue is -60..300.
inline constexpr int kPixelHueMin = -60;
inline constexpr int kPixelHueCount = 361;
// Saturated channel offsets are kept within +-kOffsetLimit: beyond it, adding any lightness
// 0..255 and clamping to 0..255 gives the same channel.
inline constexpr int kOffsetLimit = 256;

// Built once per process, independent of the offsets.
struct StaticTables {
    // [max * 256 + min], max > min: delta * 255 / sum, or / (510 - sum) when (sum / 2) > 127.
    uint8_t saturation[256 * 256];
    // [delta * 256 + n], n <= delta: n * 60 / delta.
    uint8_t hueSixtieths[256 * 256];
    // [(f - kFractionMin) * 256 + sat]: f' - (f' - 128) * (255 - sat) / 255, f' = (f*255+30)/60.
    int16_t mix[kFractionCount * 256];
    // [(m - kMixMin) * 256 + lightness]: m corrected towards black or white by the lightness,
    // clamped to 0..255.
    uint8_t lightened[kMixCount * 256];
    // [a * 256 + c]: c * a / 255.
    uint8_t alphaScaled[256 * 256];
};
const StaticTables& staticTables();

// What the hue step does for a colour of hue pixelHue under a given offset.
struct HueEntry {
    // Row of StaticTables::mix for the fraction f: (f - kFractionMin) * 256.
    uint16_t mixRow;
    // Where the largest, the computed and the smallest value go: bit shifts in the pixel word.
    uint8_t maxShift;
    uint8_t midShift;
    uint8_t minShift;
};

// Built for each call from the offsets (saturation and brightness already scaled to -255..255).
struct CallTables {
    CallTables(int hue, int saturation, int brightness);

    HueEntry hue[kPixelHueCount];
    // The saturation step for a colour of saturation sat: offsetRows[sat][x + 255] is
    // x + x * S / 255 for x = channel - lightness, limited to +-kOffsetLimit.
    const int16_t* offsetRows[256];
    // [i + kOffsetLimit] for i in -kOffsetLimit..255 + kOffsetLimit: the channel clamp(i),
    // then the brightness step (without the alpha multiply, which comes after).
    uint8_t toneCurve[255 + 2 * kOffsetLimit + 1];

private:
    std::vector<int16_t> m_offsets;
};

// The pixel word shift of byte `offset` (0 R, 1 G, 2 B, 3 A) in memory order.
constexpr unsigned byteShift(unsigned offset) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return 24 - 8 * offset;
#else
    return 8 * offset;
#endif
}

}  // namespace hsb
