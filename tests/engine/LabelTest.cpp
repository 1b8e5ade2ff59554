/*
 * Draws labels into a small GL frame and reads the pixels back, so layout, texture and placement
 * are checked together. Each drawing test creates a label, sets its colour or position, passes it
 * to draw() and then measures the result with ink(). The measurement describes the last frame
 * drawn, so a change to a label shows up only after another draw(). Ink is judged by the red
 * channel alone, so a label has to keep red in its colour to be seen.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include "support/GLContext.h"

using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public testsupport::GLContextTest {
protected:
    // The frame is 128 by 64 pixels, so the positions used below have to keep the drawn text
    // within it.
    LabelTest() : GLContextTest(128, 64) {}

    // The inked columns and rows (red above 128) of the frame, from the bottom-left.
    struct Ink {
        // An x1 still at -1 after the scan means that nothing was inked.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    };
    // Pixels are four bytes each with red first, in rows from the bottom up. For x = 2, y = 1 the
    // red byte is at (128 + 2) * 4 = 520.
    Ink ink() const {
        const std::vector<uint8_t> pixels = m_context->readPixels();
        Ink box;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (pixels[(static_cast<size_t>(y) * m_width + x) * 4] > 128) {
                    box.x0 = std::min(box.x0, x);
                    box.y0 = std::min(box.y0, y);
                    box.x1 = std::max(box.x1, x + 1);
                    box.y1 = std::max(box.y1, y + 1);
                }
            }
        }
        return box;
    }
    // The identity transform makes the label's position a pixel position. Tests that draw twice
    // need each frame to start clear, because ink left from the first would widen the second box.
    void draw(engine::Node* node) {
        beginFrame();
        node->visit(*m_renderer, engine::AffineTransform::identity(), 255);
        endFrame();
    }
};

TEST_F(LabelTest, TextAppearsWhereTheLabelIsPlacedInItsColour) {
    Label* label = Label::create("Hello", kFont, 20);
    label->setColor(engine::Color3B{255, 0, 0});
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 30.f);
    EXPECT_GT(size.height, 15.f);
    label->setPosition(40, 20);
    draw(label);
    const Ink at = ink();
    // Centred on (40, 20): the ink lies inside the content box around that point.
    EXPECT_GE(at.x0, 40 - size.width / 2 - 1);
    EXPECT_LE(at.x1, 40 + size.width / 2 + 1);
    EXPECT_GE(at.y0, 20 - size.height / 2 - 1);
    EXPECT_LE(at.y1, 20 + size.height / 2 + 1);
    // The tolerance allows for glyphs that do not fill the content box evenly on both sides.
    EXPECT_NEAR((at.x0 + at.x1) / 2.0, 40, 3);
    // Only red: the colour tints white glyphs.
    const std::vector<uint8_t> pixels = m_context->readPixels();
    // Goes through the background too, so the cleared frame must have no green or blue either.
    // ASSERT stops at the first bad pixel instead of reporting up to 8192.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i + 1], 0);
        ASSERT_EQ(pixels[i + 2], 0);
    }

    label->setPosition(90, 40);
    draw(label);
    EXPECT_NEAR((ink().x0 + ink().x1) / 2.0, 90, 3);
}

TEST_F(LabelTest, ABoxFixesTheSizeAndAlignsTheTextInsideIt) {
    Label* label = Label::create("Hi", kFont, 16, Size(100, 50), TextHAlignment::Right,
                                 TextVAlignment::Bottom);
    EXPECT_EQ(label->getContentSize(), Size(100, 50));
    label->setColor(engine::Color3B{255, 0, 0});
    // With the anchor at the bottom-left corner the box spans x 10..110 and y 5..55, which the
    // limits below are taken from.
    label->setAnchorPoint(engine::Point(0, 0));
    label->setPosition(10, 5);
    draw(label);
    Ink at = ink();
    EXPECT_GT(at.x1, 100);  // against the box's right edge at 110
    EXPECT_LE(at.x1, 110);
    EXPECT_LT(at.y0, 12);  // near the box's bottom at 5
    // The label has already been drawn once, so the new alignment must replace the picture made
    // for the old one. The ink should now start near x = 10 and reach up towards y = 55.
    label->setAlignment(TextHAlignment::Left, TextVAlignment::Top);
    draw(label);
    at = ink();
    EXPECT_LT(at.x0, 14);
    EXPECT_GT(at.y1, 45);
}

TEST_F(LabelTest, ChangingTheTextRedrawsAndAMissingFontDrawsNothing) {
    Label* label = Label::create("a", kFont, 20);
    const float narrow = label->getContentSize().width;
    label->setString("a much longer line");
    // The size is read without drawing first, so it must already reflect the new string.
    EXPECT_GT(label->getContentSize().width, narrow * 4);

    Label* broken = Label::create("text", "images/ui/dialog/no-such-font.otf", 20);
    // Creation still gives a label when the font cannot be loaded; the failure shows in the log
    // and in the null texture. ASSERT is used because the pointer is dereferenced next.
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(logContains("cannot load font"));
    EXPECT_EQ(broken->getTexture(), nullptr);
    broken->setPosition(64, 32);
    // Visiting a label without a texture must be harmless and leave the frame without ink.
    draw(broken);
    EXPECT_EQ(ink().x1, -1);
}

}  // namespace
