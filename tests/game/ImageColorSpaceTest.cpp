/*
 * Checks the recolouring of RGBA pixels by hue, saturation and brightness in two layers. The first
 * runs whole pixel buffers and images through the fast code and compares them byte for byte with a
 * plain reference, which is itself tied to pixels worked out by hand. The second compares the
 * lookup tables behind the fast code with the arithmetic they replace, entry by entry. A failure
 * in the second layer points to the table at fault, while one in the first alone points to how the
 * tables are combined. Random input comes from fixed seeds, so failures repeat.
 */
#include "Classes/ImageColorSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "game/ImageColorSpaceReference.h"
#include "support/GameHarness.h"

namespace {

using Pixels = std::vector<uint8_t>;

// The reference counts in pixels, hence the division by 4, whereas recolourPixels takes the length
// in bytes.
Pixels recolouredByReference(const Pixels& in, int hue, int saturation, int brightness) {
    Pixels out(in.size());
    reference::recolour(in.data(), out.data(), in.size() / 4, hue, saturation, brightness);
    return out;
}

// Takes the pixels by value because recolourPixels works in place; the caller's buffer stays as it
// was and can be compared afterwards.
Pixels recolouredFast(Pixels pixels, int hue, int saturation, int brightness) {
    ImageColorSpace::recolourPixels(pixels.data(), pixels.size(), hue, saturation, brightness);
    return pixels;
}

// The index and channels of the first pixel that differs, for a readable failure.
std::string firstDifference(const Pixels& in, const Pixels& expected, const Pixels& actual) {
    // Walks both buffers a pixel at a time, so they must have the same length and a multiple of
    // four bytes.
    for (size_t i = 0; i < expected.size(); i += 4) {
        if (std::memcmp(&expected[i], &actual[i], 4) != 0) {
            auto px = [&](const Pixels& p) {
                return "(" + std::to_string(p[i]) + "," + std::to_string(p[i + 1]) + "," +
                       std::to_string(p[i + 2]) + "," + std::to_string(p[i + 3]) + ")";
            };
            return "pixel " + std::to_string(i / 4) + " " + px(in) + ": expected " + px(expected) +
                   ", got " + px(actual);
        }
    }
    return "equal";
}

// Compares inside ASSERT_TRUE, so a failure prints the offsets and the first differing pixel
// instead of two whole buffers.
void expectMatchesReference(const Pixels& in, int hue, int saturation, int brightness) {
    const Pixels expected = recolouredByReference(in, hue, saturation, brightness);
    const Pixels actual = recolouredFast(in, hue, saturation, brightness);
    ASSERT_TRUE(expected == actual) << "offsets (" << hue << ", " << saturation << ", "
                                    << brightness << "): " << firstDifference(in, expected, actual);
}

Pixels randomPixels(std::mt19937& rng, size_t count) {
    Pixels p(count * 4);
    for (auto& v : p)
        v = static_cast<uint8_t>(rng());
    return p;
}

// Few colours in runs, as in drawn pictures: exercises the copying of runs and the results
// remembered by pixel value, including colours that share a slot and equal colours with other
// alphas.
Pixels palettePixels(std::mt19937& rng, size_t count) {
    // With only 37 colours the same pixel values return again and again. The first five get the
    // alphas 0, 60, 120, 180 and 240, so transparent and half-transparent pixels are sure to
    // occur.
    Pixels palette = randomPixels(rng, 37);
    for (size_t i = 0; i < 5; ++i)
        palette[i * 4 + 3] = static_cast<uint8_t>(i * 60);
    Pixels p;
    while (p.size() < count * 4) {
        const size_t c = rng() % 37;
        // A run is 0 to 40 pixels long. The size check cuts the last one short, so the result
        // holds exactly count pixels.
        for (unsigned run = rng() % 41; run > 0 && p.size() < count * 4; --run) {
            p.insert(p.end(), palette.begin() + c * 4, palette.begin() + c * 4 + 4);
        }
    }
    return p;
}

class ImageColorSpaceTest : public ::testing::Test {
protected:
    engine::Image* image(const Pixels& pixels, int width, int height) {
        return engine::Image::createWithRGBAData(width, height, pixels, false);
    }
    Pixels pixelsOf(const engine::Image* img) {
        return Pixels(img->getData(), img->getData() + img->getDataLen());
    }
    // The images come from factory calls and are never released by hand; draining the pool after
    // each test lets them go.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    LogCapture m_log;
    ImageColorSpace m_colorSpace;
};

// The offsets are those a caller passes: hue in degrees, saturation and brightness in percent.
struct WorkedPixel {
    uint8_t in[4];
    int hue, saturation, brightness;
    uint8_t out[4];
};

TEST_F(ImageColorSpaceTest, WorkedPixelsComeOutAsComputedByHand) {
    // In the second case -21 percent becomes -53 of 255. The middle of 200 and 50 is 125, so red
    // lies 75 above it; 75 * 53 / 255 = 15 is taken off, leaving 125 + 60 = 185.
    const WorkedPixel cases[] = {
        {{255, 0, 0, 255}, -83, 0, 0, {156, 0, 255, 255}},
        {{200, 100, 50, 255}, 0, -21, 0, {185, 105, 65, 255}},
        {{128, 128, 128, 255}, 120, 8, 21, {154, 154, 154, 255}},
        // A full turn rounds on the way round and back.
        {{120, 200, 80, 255}, 360, 0, 0, {119, 200, 80, 255}},
    };
    for (const WorkedPixel& c : cases) {
        const Pixels in(c.in, c.in + 4);
        engine::Image* out =
            m_colorSpace.imageWithHSB(image(in, 1, 1), c.hue, c.saturation, c.brightness);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(pixelsOf(out), Pixels(c.out, c.out + 4))
            << "offsets " << c.hue << ", " << c.saturation << ", " << c.brightness;
        // Holds the reference to the same hand-worked values, so that agreeing with it means
        // something in the tests below.
        EXPECT_EQ(recolouredByReference(in, c.hue, c.saturation, c.brightness),
                  Pixels(c.out, c.out + 4));
    }
}

TEST_F(ImageColorSpaceTest, ZeroOffsetsReturnTheSameImage) {
    engine::Image* in = image(Pixels{1, 2, 3, 4}, 1, 1);
    // Compares pointers, not pixels: with nothing to change, the caller gets its own image back
    // rather than a copy. A caller must therefore not assume the result is a separate object.
    EXPECT_EQ(m_colorSpace.imageWithHSB(in, 0, 0, 0), in);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(ImageColorSpaceTest, NewImageIsAStraightAlphaCopyAndTheSourceIsUntouched) {
    const Pixels in{10, 200, 30, 128, 0, 0, 0, 0, 40, 40, 40, 255};
    // The source is marked as premultiplied, yet the result must not be, and the bytes are
    // recoloured as they stand without dividing by alpha.
    engine::Image* source = engine::Image::createWithRGBAData(3, 1, in, true);
    // A picture read at two pixels a point stays the same size in points once recoloured.
    source->setDensity(2);
    engine::Image* out = m_colorSpace.imageWithHSB(source, 71, 0, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, source);
    EXPECT_EQ(out->getWidth(), 3);
    EXPECT_EQ(out->getHeight(), 1);
    EXPECT_EQ(out->getDensity(), 2);
    EXPECT_FALSE(out->hasPremultipliedAlpha());
    EXPECT_EQ(pixelsOf(source), in);
    EXPECT_EQ(pixelsOf(out), recolouredByReference(in, 71, 0, 0));
    // Three pixels of four bytes give the logged length of 12.
    EXPECT_TRUE(m_log.contains("lLen 12"));
}

TEST_F(ImageColorSpaceTest, ImageWithoutPixelDataLogsAndGivesNothing) {
    // The failure is reported before any length is logged, and the null result is what callers
    // have to check for.
    EXPECT_EQ(m_colorSpace.imageWithHSB(engine::Image::createEmpty(), 10, 0, 0), nullptr);
    EXPECT_TRUE(m_log.contains("Create PixelData error!"));
    EXPECT_FALSE(m_log.containsSubstring("lLen"));
}

TEST_F(ImageColorSpaceTest, BlackPixelsStayBlackWhateverTheOffsets) {
    // Black is an exception: brightening by 100 leaves it black, whereas any other grey would be
    // lifted. Three alphas show that the exception does not depend on transparency.
    const Pixels in{0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 128};
    for (int hue : {-360, -83, 0, 180, 360}) {
        for (int saturation : {-100, 0, 100}) {
            for (int brightness : {-100, 0, 100}) {
                EXPECT_EQ(recolouredFast(in, hue, saturation, brightness), in);
            }
        }
    }
}

TEST_F(ImageColorSpaceTest, GreyIsKeptByHueAndSaturationButNotByBrightness) {
    const Pixels grey{90, 90, 90, 255};
    EXPECT_EQ(recolouredFast(grey, 150, 60, 0), grey);
    EXPECT_EQ(recolouredFast(grey, -300, -100, 0), grey);
    // 50 percent becomes 127 of 255. Brightening adds 165 * 127 / 255 = 82 to 90; darkening takes
    // off 90 * 127 / 255 = 44. Both divisions drop the fraction.
    EXPECT_EQ(recolouredFast(grey, 0, 0, 50), (Pixels{172, 172, 172, 255}));
    EXPECT_EQ(recolouredFast(grey, 0, 0, -50), (Pixels{46, 46, 46, 255}));
}

TEST_F(ImageColorSpaceTest, BrighteningScalesByAlphaAndDarkeningDoesNot) {
    const Pixels half{100, 50, 200, 128};
    // 100 + 155 * 51 / 255 = 131, then 131 * 128 / 255 = 65.
    EXPECT_EQ(recolouredFast(half, 0, 0, 20), (Pixels{65, 45, 105, 128}));
    // Darkening takes a fifth off each channel, 200 - 200 * 51 / 255 = 160, and leaves the alpha
    // of 128 out of it.
    EXPECT_EQ(recolouredFast(half, 0, 0, -20), (Pixels{80, 40, 160, 128}));
}

TEST_F(ImageColorSpaceTest, OffsetsOutsideTheirRangeAreClampedWithALogLine) {
    std::mt19937 rng(7);
    const Pixels in = randomPixels(rng, 256);
    // The result must equal that of the nearest allowed offsets, and the log lines below must
    // carry the values as they were passed.
    EXPECT_EQ(recolouredFast(in, 500, 150, -180), recolouredFast(in, 360, 100, -100));
    EXPECT_TRUE(m_log.containsSubstring("hue 500"));
    EXPECT_TRUE(m_log.containsSubstring("saturation 150"));
    EXPECT_TRUE(m_log.containsSubstring("brightness -180"));
}

TEST_F(ImageColorSpaceTest, MatchesTheReferenceAtEveryExtremeOfTheOffsets) {
    std::mt19937 rng(1);
    const Pixels noise = randomPixels(rng, 1500);
    const Pixels drawn = palettePixels(rng, 1500);
    // Many of the hues sit on or beside multiples of 60, where the order of the channels changes,
    // and at both ends of the range, where the wrap-around takes place.
    for (int hue : {-360, -359, -300, -181, -180, -83, -61, -60, -1,  1,  59,
                    60,   71,   120,  121,  180,  240, 300, 301, 359, 360}) {
        for (int saturation : {-100, -99, -21, -1, 0, 1, 8, 50, 99, 100}) {
            for (int brightness : {-100, -1, 0, 1, 21, 100}) {
                expectMatchesReference(noise, hue, saturation, brightness);
                expectMatchesReference(drawn, hue, saturation, brightness);
            }
        }
    }
}

TEST_F(ImageColorSpaceTest, MatchesTheReferenceOnRandomImagesAndOffsets) {
    std::mt19937 rng(2);
    for (int round = 0; round < 300; ++round) {
        const size_t count = 1 + rng() % 2000;
        // Odd rounds use noise and even rounds drawn runs, with 1 to 2000 pixels, so both kinds
        // meet many lengths and offsets.
        const Pixels in = round % 2 ? randomPixels(rng, count) : palettePixels(rng, count);
        const int hue = static_cast<int>(rng() % 721) - 360;
        const int saturation = static_cast<int>(rng() % 201) - 100;
        const int brightness = static_cast<int>(rng() % 201) - 100;
        expectMatchesReference(in, hue, saturation, brightness);
    }
}

TEST_F(ImageColorSpaceTest, MatchesTheReferenceAcrossTheColourCube) {
    // Every value of one channel against a lattice of the other two, in every channel order.
    Pixels in;
    for (int fine = 0; fine < 256; ++fine) {
        // Steps of 15 and 17 both land exactly on 0 and 255, so the faces of the cube are
        // included.
        for (int a = 0; a < 256; a += 15) {
            for (int b = 0; b < 256; b += 17) {
                const uint8_t alpha = static_cast<uint8_t>((fine * 7 + a + b) & 255);
                const uint8_t v[3] = {static_cast<uint8_t>(fine), static_cast<uint8_t>(a),
                                      static_cast<uint8_t>(b)};
                for (int order = 0; order < 3; ++order) {
                    // The three rotations put the finely stepped channel in red, then blue, then
                    // green.
                    in.insert(in.end(), {v[order], v[(order + 1) % 3], v[(order + 2) % 3], alpha});
                }
            }
        }
    }
    const int offsets[][3] = {{71, 0, 0},      {120, 8, 21},      {-83, -21, 0},
                              {180, 100, -40}, {-360, -100, 100}, {0, 37, 0}};
    for (const auto& o : offsets)
        expectMatchesReference(in, o[0], o[1], o[2]);
}

// Every table entry against the arithmetic it stands for, over the table's whole domain.

TEST(ImageColorSpaceTables, StaticTablesHoldTheirArithmeticEverywhere) {
    const hsb::StaticTables& t = hsb::staticTables();
    for (int max = 1; max < 256; ++max) {
        // Stops below max because equal values are grey and have no saturation. For 200 and 50 the
        // entry is 150 * 255 / 250 = 153. The result is never 0, which is why the saturation rows
        // further down are checked from 1.
        for (int min = 0; min < max; ++min) {
            const int sum = max + min;
            const int expected = (max - min) * 255 / (sum / 2 <= 127 ? sum : 510 - sum);
            ASSERT_EQ(t.saturation[max * 256 + min], expected) << max << " " << min;
            ASSERT_GE(expected, 1);
            ASSERT_LE(expected, 255);
        }
    }
    for (int delta = 1; delta < 256; ++delta) {
        // Gives the position inside a 60-degree sextant: with a spread of 150 and a distance of 50
        // the entry is 20.
        for (int n = 0; n <= delta; ++n) {
            ASSERT_EQ(t.hueSixtieths[delta * 256 + n], n * 60 / delta) << delta << " " << n;
        }
    }
    for (int f = hsb::kFractionMin; f < hsb::kFractionMin + hsb::kFractionCount; ++f) {
        const int scaled = (f * 255 + 30) / 60;
        for (int sat = 0; sat < 256; ++sat) {
            // Pulls the fraction towards 128 as saturation falls. For f = 37 the scaled value is
            // 157: full saturation keeps it, 153 gives 146 and 0 gives 128. The bounds checked
            // below keep the result inside the domain of the lightened table.
            const int expected = scaled - (scaled - 128) * (255 - sat) / 255;
            ASSERT_EQ(t.mix[(f - hsb::kFractionMin) * 256 + sat], expected) << f << " " << sat;
            ASSERT_GE(expected, hsb::kMixMin);
            ASSERT_LT(expected, hsb::kMixMin + hsb::kMixCount);
        }
    }
    for (int m = hsb::kMixMin; m < hsb::kMixMin + hsb::kMixCount; ++m) {
        for (int l = 0; l < 256; ++l) {
            const int d = l - 128;
            // A lightness of 128 leaves the value alone. Above it the step towards 255 is rounded,
            // below it the step towards 0 is truncated: 157 at lightness 127 becomes 156.
            int expected = m;
            if (d > 0)
                expected = m + ((255 - m) * d + 64) / 128;
            if (d < 0)
                expected = m + (m * d) / 128;
            ASSERT_EQ(t.lightened[(m - hsb::kMixMin) * 256 + l], reference::clampChannel(expected))
                << m << " " << l;
        }
    }
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c)
            ASSERT_EQ(t.alphaScaled[a * 256 + c], c * a / 255);
    }
}

TEST(ImageColorSpaceTables, HueEntriesFollowTheSextantRuleForEveryHueAndOffset) {
    // Largest, computed and smallest value in (R, G, B) byte order for each sextant.
    const int layout[7][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0},
                              {2, 0, 1}, {0, 2, 1}, {0, 1, 2}};
    for (int offset = -360; offset <= 360; ++offset) {
        const hsb::CallTables call(offset, 0, 0);
        for (int pixelHue = hsb::kPixelHueMin; pixelHue < hsb::kPixelHueMin + hsb::kPixelHueCount;
             ++pixelHue) {
            // One turn at most is added or taken off, and exactly 360 is kept. It then gives k = 6
            // and f = 0 and uses row 0, like hue 0.
            int hue = pixelHue + offset;
            if (hue < 0) {
                hue += 360;
            } else if (hue > 360) {
                hue -= 360;
            }
            const int k = hue / 60;
            int f = hue - 60 * k;
            // In odd sextants the computed channel falls instead of rising, so the fraction is
            // mirrored: hue 71 has k = 1 and f = 11, which becomes 49.
            if (k % 2 != 0)
                f = 60 - f;
            const int* at = layout[k >= 1 && k <= 5 ? k : 0];
            const hsb::HueEntry& e = call.hue[pixelHue - hsb::kPixelHueMin];
            // The row is stored already multiplied by 256, so adding the saturation gives the
            // index into the mix table directly.
            ASSERT_EQ(e.mixRow, (f - hsb::kFractionMin) * 256) << pixelHue << " " << offset;
            ASSERT_EQ(e.maxShift, hsb::byteShift(at[0]));
            ASSERT_EQ(e.midShift, hsb::byteShift(at[1]));
            ASSERT_EQ(e.minShift, hsb::byteShift(at[2]));
        }
    }
}

TEST(ImageColorSpaceTables, SaturationOffsetsMatchTheStepForEveryAmountAndColour) {
    for (int percent = -100; percent <= 100; ++percent) {
        if (percent == 0)
            continue;
        // CallTables takes saturation and brightness on the 255 scale, while hue stays in degrees.
        // The division drops the fraction towards zero, so 21 and -21 give 53 and -53.
        const int s = percent * 255 / 100;
        const hsb::CallTables call(0, s, 0);
        for (int sat = 1; sat < 256; ++sat) {
            // A negative offset is the factor itself. For a positive one, s = 51 and sat = 153
            // give 65025 / 204 - 255 = 63, so a distance of 75 grows by 18 to 93. The divisor
            // cannot be 0, since sat starts at 1 and s = 255 always takes the first branch.
            int factor = s;
            if (s > 0)
                factor = 65025 / (s + sat >= 255 ? sat : 255 - s) - 255;
            for (int x = -255; x <= 255; ++x) {
                const int expected =
                    std::clamp(x + x * factor / 255, -hsb::kOffsetLimit, hsb::kOffsetLimit);
                ASSERT_EQ(call.offsetRows[sat][x + 255], expected) << percent << " " << sat;
            }
        }
    }
}

TEST(ImageColorSpaceTables, LimitingTheOffsetNeverChangesTheClampedChannel) {
    // Offsets reach 255 * 64770 / 255 in size; past the limit the clamp decides alone.
    for (int l = 0; l < 256; ++l) {
        // Holds because a lightness of 0 to 255 moved by the limit already lands at or beyond the
        // end of the channel range, so a larger move changes nothing.
        for (int e = -3 * hsb::kOffsetLimit; e <= 3 * hsb::kOffsetLimit; ++e) {
            const int limited = std::clamp(e, -hsb::kOffsetLimit, hsb::kOffsetLimit);
            ASSERT_EQ(reference::clampChannel(l + limited), reference::clampChannel(l + e));
        }
        for (int e : {-64770, -65025, 64770, 65025}) {
            const int limited = std::clamp(e, -hsb::kOffsetLimit, hsb::kOffsetLimit);
            ASSERT_EQ(reference::clampChannel(l + limited), reference::clampChannel(l + e));
        }
    }
}

TEST(ImageColorSpaceTables, ToneCurveClampsThenAppliesTheBrightnessStep) {
    for (int percent = -100; percent <= 100; ++percent) {
        const int bright = percent * 255 / 100;
        const hsb::CallTables call(0, 0, bright);
        // Covers each sum of a lightness and a limited offset, so such a sum is always a valid
        // index once the limit is added.
        for (int i = -hsb::kOffsetLimit; i <= 255 + hsb::kOffsetLimit; ++i) {
            const int c = reference::clampChannel(i);
            // Without the alpha multiply: an opaque pixel's brightness step.
            const int expected = bright > 0 ? c + (255 - c) * bright / 255
                                            : reference::brightnessStep(c, 255, bright);
            // Brightening by 51 turns 100 into 131 and darkening by 51 turns it into 80; an index
            // of 300 is first cut to 255 and then stays there when brightened.
            ASSERT_EQ(call.toneCurve[i + hsb::kOffsetLimit], expected) << percent << " " << i;
        }
    }
}

}  // namespace
