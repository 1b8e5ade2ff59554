// Text layout and rasterising, read from the coverage bitmap (no GL needed).
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/render/FontRasterizer.h"

using engine::FontRasterizer;
using engine::Size;
using engine::TextBitmap;
using engine::TextHAlignment;
using engine::TextLayout;
using engine::TextVAlignment;

namespace {

// The same absolute path serves the check in SetUp and each valid render, so a font that passes
// the check is the one drawn.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The bounding box of the inked pixels: x0, y0 (from the top), x1, y1 exclusive.
struct Ink {
    // The box starts inside out, so the first inked pixel sets all four sides through min and max.
    // x1 leaves -1 only when a pixel is inked, which is why any() looks at x1 alone.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool any() const { return x1 >= 0; }
};

// Scans rows fromRow up to but not including toRow; a negative toRow means down to the last row.
// Coverage is one byte per pixel, row after row without padding, and only values above 128 count,
// so faint smoothed edges stay outside the box.
Ink inkOf(const TextBitmap& bitmap, int fromRow = 0, int toRow = -1) {
    Ink ink;
    const int end = toRow < 0 ? bitmap.height : toRow;
    for (int y = fromRow; y < end; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x] > 128) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x + 1);
                ink.y1 = std::max(ink.y1, y + 1);
            }
        }
    }
    return ink;
}

class LabelRasterTest : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running, so a machine without the font reports
    // skipped tests instead of failed ones.
    void SetUp() override {
        if (FILE* f = std::fopen(kFont, "rb")) {
            std::fclose(f);
        } else {
            GTEST_SKIP() << kFont << " is missing (Debian package fonts-dejavu-core)";
        }
    }
    // A failed render is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The caller still gets the bitmap and carries on.
    TextBitmap render(const std::string& text, const TextLayout& layout = {}, float size = 20) {
        TextBitmap bitmap;
        EXPECT_TRUE(FontRasterizer::getInstance()->render(kFont, size, text, layout, bitmap));
        return bitmap;
    }
};

TEST_F(LabelRasterTest, TextWithoutABoxIsAsLargeAsItsLines) {
    const TextBitmap one = render("Hello");
    const TextBitmap two = render("Hello\nHello");
    EXPECT_GT(one.width, 30);
    EXPECT_EQ(two.width, one.width);
    // Exact equality: each line adds the same height, with no extra gap between lines.
    EXPECT_EQ(two.height, 2 * one.height);
    const Ink ink = inkOf(one);
    ASSERT_TRUE(ink.any());
    // At most three blank columns may remain on either side, so the width follows the text
    // closely.
    EXPECT_LE(ink.x0, 3);
    EXPECT_GE(ink.x1, one.width - 3);
}

TEST_F(LabelRasterTest, AlignmentPlacesTheLineInsideTheBox) {
    struct Case {
        TextHAlignment horizontal;
        TextVAlignment vertical;
        bool left, centreX, right, top, centreY, bottom;
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, true, false, false, true, false, false},
        {TextHAlignment::Center, TextVAlignment::Center, false, true, false, false, true, false},
        {TextHAlignment::Right, TextVAlignment::Bottom, false, false, true, false, false, true},
    };
    // Each flag is compared for equality, so a case also proves where the ink is not. Left and Top
    // must fail the centre, right and bottom tests as well as pass their own.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horizontal));
        const TextBitmap bitmap =
            render("Hi", TextLayout{Size(200, 100), c.horizontal, c.vertical});
        ASSERT_EQ(bitmap.width, 200);
        ASSERT_EQ(bitmap.height, 100);
        const Ink ink = inkOf(bitmap);
        ASSERT_TRUE(ink.any());
        const int midX = (ink.x0 + ink.x1) / 2, midY = (ink.y0 + ink.y1) / 2;
        EXPECT_EQ(ink.x0 < 10, c.left);
        EXPECT_EQ(std::abs(midX - 100) < 10, c.centreX);
        EXPECT_EQ(ink.x1 > 190, c.right);
        // The vertical margin is 12 pixels at both ends, as 88 is 100 - 12.
        EXPECT_EQ(ink.y0 < 12, c.top);
        EXPECT_EQ(std::abs(midY - 50) < 10, c.centreY);
        EXPECT_EQ(ink.y1 > 88, c.bottom);
    }
}

TEST_F(LabelRasterTest, WordsWrapInsideTheBoxWidth) {
    const TextBitmap line = render("Do you want to start over?");
    const TextBitmap wrapped =
        render("Do you want to start over?",
               TextLayout{Size(120, 0), TextHAlignment::Left, TextVAlignment::Top});
    // Shows that the text really needs wrapping: on one line it is wider than the 120 box. The box
    // height of 0 leaves the height to follow the number of lines.
    EXPECT_GT(line.width, 120);
    EXPECT_EQ(wrapped.width, 120);
    EXPECT_GE(wrapped.height, 2 * line.height);
    const Ink ink = inkOf(wrapped);
    EXPECT_LE(ink.x1, 120);
    // A word longer than the box is split rather than cut off.
    const TextBitmap longWord = render("Supercalifragilistic", TextLayout{Size(60, 0)});
    EXPECT_GE(longWord.height, 3 * line.height);
    EXPECT_LE(inkOf(longWord).x1, 60);
}

TEST_F(LabelRasterTest, BadInputIsRefusedOrSafe) {
    std::vector<std::string> logged;
    // The sink holds a reference to the local vector, so it has to be cleared before this test
    // returns.
    engine::setLogSink(
        [&](const char*, engine::LogPriority, const std::string& line) { logged.push_back(line); });
    TextBitmap bitmap;
    EXPECT_FALSE(FontRasterizer::getInstance()->render("/no/such/font.ttf", 20, "x", {}, bitmap));
    EXPECT_FALSE(FontRasterizer::getInstance()->render(kFont, 0, "x", {}, bitmap));
    // One line for each refusal: the missing file and the size of 0.
    EXPECT_EQ(logged.size(), 2u);
    engine::setLogSink({});
    // Broken UTF-8 draws replacement glyphs; empty text is an empty box.
    EXPECT_TRUE(inkOf(render("a\xff\xc3(b")).any());
    // The box is kept exactly, even though 5 rows are fewer than the text size of 20.
    const TextBitmap empty = render("", TextLayout{Size(10, 5)});
    EXPECT_EQ(empty.width, 10);
    EXPECT_EQ(empty.height, 5);
    EXPECT_FALSE(inkOf(empty).any());
}

}  // namespace
