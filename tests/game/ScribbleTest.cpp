/*
 * Paints with Scribble and its nodes on a real GL canvas and reads the pixels back to check where
 * stamps land and what they leave. A paint stamp lays down the target's pixels under the brush,
 * and an erase stamp clears the canvas there. Most tests therefore set a target and a brush, call
 * paint with world points, then turn the canvas into an image. Pictures are made in memory and
 * saved to a temporary folder where a path is needed. The touch tests send touches through the
 * director's dispatcher, with a second listener behind the painter that counts what it lets pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Depends/utils/Scribble/Scribble.h"
#include "Classes/Depends/utils/Scribble/ScribbleNode.h"
#include "Classes/Depends/utils/Scribble/ScribbleTouchNode.h"
#include "engine/app/Director.h"
#include "engine/app/RecordingAudioPlayer.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GLContext.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"

using engine::Color4B;
using engine::Image;
using engine::Point;
using engine::RefPtr;
using engine::Size;
using engine::Sprite;
using engine::Texture;
using testsupport::colorNear;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
// Transparent black, which is both the empty canvas and what an erase stamp leaves.
const Color4B kNone{0, 0, 0, 0};

// Pixels of a picture, rows top first.
struct Picture {
    int width;
    int height;
    // Four bytes a pixel, with colours not multiplied by alpha. The canvas holds premultiplied
    // colours, so a test comparing half-transparent pixels has to multiply first.
    std::vector<uint8_t> rgba;

    Picture(int w, int h, const Color4B& fill = kNone)
        : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                set(x, y, fill);
            }
        }
    }
    // x must be below width and y below height. In a picture 64 wide, pixel (1, 2) starts at byte
    // (2 * 64 + 1) * 4 = 516.
    void set(int x, int y, const Color4B& c) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    Sprite* sprite() const {
        return Sprite::createWithTexture(
            Texture::createWithRGBAData(width, height, rgba.data(), false));
    }
    // Returns the path it was given, so that a picture can be saved right inside a useBrush call.
    std::string save(const std::string& path) const {
        Image::createWithRGBAData(width, height, rgba)->saveToFile(path, false);
        return path;
    }
};

// Reads with the same layout as Picture, so the same x and y name the same pixel in both. World y
// runs upwards and has to be turned over first.
Color4B at(const Image* image, int x, int yFromTop) {
    const uint8_t* p =
        image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

// A brush of the given size that is opaque only in the two middle columns, so each stamp
// leaves a thin mark at its centre.
Picture centreLineBrush(int width, int height) {
    Picture brush(width, height);
    for (int y = 0; y < height; ++y) {
        // The width has to be even for the mark to straddle the centre. With 80 columns these are
        // 39 and 40, so a stamp centred on canvas x = 60 marks columns 59 and 60.
        brush.set(width / 2 - 1, y, kRed);
        brush.set(width / 2, y, kRed);
    }
    return brush;
}

class ScribbleTest : public testsupport::GLContextTest {
protected:
    // A canvas of 200 x 20 whose bottom-left corner is at the world origin, with an opaque red
    // target over the whole of it.
    ScribbleNode* canvasOverRed() {
        ScribbleNode* node = ScribbleNode::create(Size(200, 20));
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(node, nullptr);
        // The node is placed by its centre, so (100, 10) puts the 200 x 20 canvas at 0..200 by
        // 0..20 and a world x equals a canvas column.
        node->setPosition(100, 10);
        node->useTarget(Picture(200, 20, kRed).sprite(), Point(100, 10));
        return node;
    }

    RefPtr<Image> canvasImage(ScribbleNode* node) { return node->getCanvas()->newImage(); }

    // Columns of the canvas's middle row that are not transparent.
    std::vector<int> paintedColumns(ScribbleNode* node) {
        RefPtr<Image> image = canvasImage(node);
        std::vector<int> columns;
        for (int x = 0; x < image->getWidth(); ++x) {
            // Only one row is looked at: row 10 of 20. A four-pixel-high brush stamped at y = 10
            // covers it, but a stamp far above or below would go unnoticed.
            if (at(image.get(), x, image->getHeight() / 2).a != 0) {
                columns.push_back(x);
            }
        }
        return columns;
    }

    // Whether the painted columns are the marks of centreLineBrush stamps at exactly these
    // centres. A mark is the two columns either side of its centre; the column beyond each of
    // them may be painted too, since GL leaves which texel a pixel centre lying on a texel's
    // edge samples to the implementation, within its sub-pixel precision.
    static ::testing::AssertionResult stampedAt(const std::vector<int>& columns,
                                                const std::vector<int>& centres) {
        // First every mark has to be there in full: a centre of 40 needs columns 39 and 40.
        for (int centre : centres) {
            for (int x : {centre - 1, centre}) {
                if (std::find(columns.begin(), columns.end(), x) == columns.end()) {
                    return ::testing::AssertionFailure()
                           << "column " << x << " of the stamp at " << centre << " is not painted";
                }
            }
        }
        // Then nothing may be painted elsewhere: a centre of 40 allows columns 38 to 41 and no
        // others.
        for (int x : columns) {
            const bool near = std::any_of(centres.begin(), centres.end(), [x](int centre) {
                return x >= centre - 2 && x <= centre + 1;
            });
            if (!near) {
                return ::testing::AssertionFailure()
                       << "column " << x << " is painted, no stamp is there";
            }
        }
        return ::testing::AssertionSuccess();
    }

    TempFolder m_temp{"scribble-test"};
};

TEST(ScribbleInterpolateTest, PointsAreSpacedFromTheStartAndNeverReachTheEnd) {
    struct Case {
        Point start, end;
        float spacing;
        std::vector<float> xs;
    };
    // The first point is the start, and points follow while they fall short of the end: from 10 to
    // 0 by 4 gives 10, 6 and 2, as the next would be past it. A stretch shorter than one point
    // gives none, while one of exactly one point gives its start even with a spacing of 20.
    const Case cases[] = {
        {{0, 0}, {100, 0}, 20.f, {0, 20, 40, 60, 80}},
        {{0, 0}, {0.5f, 0}, 20.f, {}},
        {{0, 0}, {1, 0}, 20.f, {0}},
        {{10, 0}, {0, 0}, 4.f, {10, 6, 2}},
        // Spacing below one point would never advance: it is taken as one.
        {{0, 0}, {3, 0}, 0.f, {0, 1, 2}},
        {{0, 0}, {3, 0}, 0.5f, {0, 1, 2}},
    };
    // Interpolating is plain arithmetic on its arguments, so no target and no GL context are
    // needed here.
    Scribble scribble(nullptr);
    for (const Case& c : cases) {
        const std::vector<Point> points = scribble.interpolate(c.start, c.end, c.spacing);
        ASSERT_EQ(points.size(), c.xs.size()) << "to " << c.end.x << " by " << c.spacing;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_FLOAT_EQ(points[i].x, c.xs[i]);
            EXPECT_FLOAT_EQ(points[i].y, 0.f);
        }
    }
    // The length is 50 (a 3-4-5 triangle), so a spacing of 10 moves by (6, 8) each time. The fifth
    // point is (24, 32), one step before the end.
    const std::vector<Point> diagonal = scribble.interpolate({0, 0}, {30, 40}, 10.f);
    ASSERT_EQ(diagonal.size(), 5u);
    EXPECT_FLOAT_EQ(diagonal[4].x, 24.f);
    EXPECT_FLOAT_EQ(diagonal[4].y, 32.f);
}

TEST_F(ScribbleTest, ProgramIsSharedUnderItsNameAndUsedByTheBrush) {
    ScribbleNode* node = ScribbleNode::create(Size(20, 20));
    ASSERT_NE(node, nullptr);
    engine::Program* cached =
        engine::ProgramCache::getInstance()->getProgram("kScribbleShaderName");
    ASSERT_NE(cached, nullptr);
    Sprite* brush = node->getScribble()->getBrush();
    ASSERT_NE(brush->getProgramState(), nullptr);
    EXPECT_EQ(brush->getProgramState()->getProgram(), cached);
    EXPECT_EQ(node->getScribble()->getBrushType(), Scribble::kBrushPaint);
    // Source times one plus canvas times zero: a stamped pixel replaces what was there, alpha
    // included, instead of blending over it.
    EXPECT_EQ(brush->getBlendFunc(), (engine::BlendFunc{engine::BlendFunc::kOne, 0}));
    node->useBrush(Scribble::kBrushErase);
    // With both factors zero, each pixel the shader lets through becomes transparent black,
    // whatever colour it outputs.
    EXPECT_EQ(brush->getBlendFunc(), (engine::BlendFunc{0, 0}));
    EXPECT_EQ(node->getCanvas()->getPixelsWide(), 20);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

TEST_F(ScribbleTest, StrokeStampsAQuarterBrushWidthApartUpToButNotAtTheEnd) {
    ScribbleNode* node = canvasOverRed();
    ASSERT_TRUE(node->useBrush(centreLineBrush(80, 4).save(m_temp.path() + "/brush.png"),
                               Scribble::kBrushPaint));
    // A quarter of the 80-wide brush is 20. The stroke is 100 long, which gives five stamps from
    // 20 to 100; 120 itself gets none, so a following stroke can start there without stamping
    // twice.
    node->paint(Point(20, 10), Point(120, 10));
    EXPECT_TRUE(stampedAt(paintedColumns(node), {20, 40, 60, 80, 100}));
    EXPECT_TRUE(colorNear(at(canvasImage(node).get(), 40, 10), kRed));
}

TEST_F(ScribbleTest, StrokeShorterThanAPointStampsNothingButOnePointStampsOnce) {
    ScribbleNode* node = canvasOverRed();
    ASSERT_TRUE(node->useBrush(centreLineBrush(80, 4).save(m_temp.path() + "/brush.png"),
                               Scribble::kBrushPaint));
    node->paint(Point(50, 10), Point(50.5f, 10));
    EXPECT_TRUE(paintedColumns(node).empty());
    // The overload with one point has no length to measure and always stamps. Brush columns 39 and
    // 40 land on canvas columns 49 and 50.
    node->paint(Point(50, 10));
    EXPECT_EQ(paintedColumns(node), (std::vector<int>{49, 50}));
}

TEST_F(ScribbleTest, NarrowBrushStrokeEndsAndStampsEveryPoint) {
    ScribbleNode* node = canvasOverRed();
    ASSERT_TRUE(node->useBrush(Picture(2, 2, kGreen).save(m_temp.path() + "/dot.png"),
                               Scribble::kBrushPaint));
    // A quarter of a 2-wide brush is 0.5, which is raised to one point. Stamps fall at 10 to 19,
    // each covering the column before its centre and the one after, so columns 9 to 19 are filled
    // without a gap.
    node->paint(Point(10, 10), Point(20, 10));
    std::vector<int> expected;
    for (int x = 9; x <= 19; ++x) {
        expected.push_back(x);
    }
    EXPECT_EQ(paintedColumns(node), expected);
}

TEST_F(ScribbleTest, EraseClearsExactlyWhereTheBrushAlphaPassesItsTest) {
    // Brush alphas along the top row; the target has a transparent column, which must not
    // matter.
    const uint8_t alphas[] = {0, 1, 127, 128, 255};
    Picture brush(5, 1);
    for (int x = 0; x < 5; ++x) {
        brush.set(x, 0, Color4B{255, 255, 255, alphas[x]});
    }
    Picture target(5, 1, kGreen);
    target.set(4, 0, kNone);
    const std::string brushPath = brush.save(m_temp.path() + "/bite.png");

    struct Case {
        float alphaTest;
        bool erased[5];
    };
    // The alpha has to be greater than the test value, not equal to it: at 0 an alpha of 0 stays
    // and 1 erases. At 0.5 the edge lies between 127 / 255 = 0.498 and 128 / 255 = 0.502.
    const Case cases[] = {
        {0.f, {false, true, true, true, true}},
        {0.5f, {false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        ScribbleNode* node = ScribbleNode::create(Size(5, 1));
        ASSERT_NE(node, nullptr);
        // Centres the 5 x 1 canvas so that its corner is at the origin. A brush of the same size
        // stamped at that centre then lies texel on pixel, one column for each alpha.
        node->setPosition(2.5f, 0.5f);
        // A blue canvas tells untouched pixels from erased ones; on an empty canvas both would be
        // transparent.
        node->getCanvas()->clear(engine::Color4F{0.f, 0.f, 1.f, 1.f});
        node->useTarget(target.sprite(), Point(2.5f, 0.5f));
        ASSERT_TRUE(node->useBrush(brushPath, Scribble::kBrushErase));
        node->getScribble()->setBrushAlphaTestValue(c.alphaTest);
        node->paint(Point(2.5f, 0.5f));
        RefPtr<Image> image = canvasImage(node);
        for (int x = 0; x < 5; ++x) {
            EXPECT_TRUE(colorNear(at(image.get(), x, 0), c.erased[x] ? kNone : kBlue))
                << "alpha test " << c.alphaTest << ", brush alpha " << int(alphas[x]);
        }
    }
}

TEST_F(ScribbleTest, WholePictureAsBrushCopiesItExactly) {
    // Every colour and alpha differs from its neighbours', half-transparent ones included.
    Picture picture(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The factors keep the channels within a byte: at most 63 * 4 = 252 and 47 * 5 = 235.
            // Alpha is 0 on every third diagonal and 64 to 255 elsewhere.
            picture.set(x, y,
                        Color4B{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5),
                                static_cast<uint8_t>((x * 7 + y * 3) % 256),
                                static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 64 + (x * y) % 192)});
        }
    }
    const std::string path = picture.save(m_temp.path() + "/treat.png");
    ScribbleNode* node = ScribbleNode::create(Size(80, 60));
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->useTarget(path));
    ASSERT_TRUE(node->useBrush(path, Scribble::kBrushPaint));
    // The node at the origin: world (0, 0) is the canvas centre, where the target sits.
    node->paint(Point(0, 0));

    RefPtr<Image> image = canvasImage(node);
    int mismatches = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            const Color4B actual = at(image.get(), x, y);
            Color4B expected = kNone;
            // The 64 x 48 picture is centred on the 80 x 60 canvas, leaving margins of 8 columns
            // and 6 rows that must stay empty.
            if (x >= 8 && x < 72 && y >= 6 && y < 54) {
                const uint8_t* p = &picture.rgba[((y - 6) * 64 + (x - 8)) * 4];
                // The expected colour is premultiplied like the canvas: a channel of 200 at alpha
                // 128 becomes about 100.
                expected = Color4B{engine::premultiplyChannel(p[0], p[3]),
                                   engine::premultiplyChannel(p[1], p[3]),
                                   engine::premultiplyChannel(p[2], p[3]), p[3]};
            }
            // Every mismatch is counted, but only the first three are reported, so a shifted
            // picture does not print thousands of lines.
            if (!colorNear(actual, expected) && ++mismatches <= 3) {
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << colorNear(actual, expected);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);

    // A small brush off the centre lays down the picture's colour at that very place.
    ASSERT_TRUE(node->resetCanvas());
    ASSERT_TRUE(node->useBrush(Picture(2, 2, kBlue).save(m_temp.path() + "/dot.png"),
                               Scribble::kBrushPaint));
    // From the canvas centre (40, 30) this is column 20 and, 15 up, row 15 from the top. The 2 x 2
    // brush covers columns 19 and 20 and rows 14 and 15; two opposite corners are checked.
    node->paint(Point(-20, 15));
    image = canvasImage(node);
    for (const Point& canvasPixel : {Point(19, 14), Point(20, 15)}) {
        const int x = static_cast<int>(canvasPixel.x);
        const int y = static_cast<int>(canvasPixel.y);
        const uint8_t* p = &picture.rgba[((y - 6) * 64 + (x - 8)) * 4];
        EXPECT_TRUE(colorNear(
            at(image.get(), x, y),
            Color4B{engine::premultiplyChannel(p[0], p[3]), engine::premultiplyChannel(p[1], p[3]),
                    engine::premultiplyChannel(p[2], p[3]), p[3]}))
            << x << ", " << y;
    }
    // The canvas centre is inside the picture but not under the brush, so it has to stay empty.
    EXPECT_TRUE(colorNear(at(image.get(), 40, 30), kNone));
}

TEST_F(ScribbleTest, TargetWithTheSameTextureKeepsTheCurrentOne) {
    // Left half red, right half green.
    Picture halves(20, 20, kRed);
    for (int y = 0; y < 20; ++y) {
        for (int x = 10; x < 20; ++x) {
            halves.set(x, y, kGreen);
        }
    }
    Sprite* first = halves.sprite();
    // Sharing the texture is the point: useTarget has to treat this sprite as the target it
    // already has, though it is another object.
    Sprite* second = Sprite::createWithTexture(first->getTexture());
    ScribbleNode* node = ScribbleNode::create(Size(20, 20));
    ASSERT_NE(node, nullptr);
    node->setPosition(10, 10);
    ASSERT_TRUE(node->useBrush(Picture(2, 2, kBlue).save(m_temp.path() + "/dot.png"),
                               Scribble::kBrushPaint));
    node->useTarget(first, Point(10, 10));
    // Placed so that its green half would lie under a stamp at the canvas centre.
    node->useTarget(second, Point(0, 10));
    EXPECT_EQ(node->getScribble()->getTarget(), first);
    EXPECT_EQ(first->getPosition(), Point(10, 10));
    // The stamp covers columns 5 and 6, which are red while the target is at (10, 10). Had it
    // moved to (0, 10), column 5 would show the picture's column 15, which is green.
    node->paint(Point(6, 10));
    EXPECT_TRUE(colorNear(at(canvasImage(node).get(), 5, 9), kRed));
}

TEST_F(ScribbleTest, TargetPathKeepsItsFirstSpriteUntilUseTargetMovesIt) {
    Picture halves(20, 20, kRed);
    for (int y = 0; y < 20; ++y) {
        for (int x = 10; x < 20; ++x) {
            halves.set(x, y, kGreen);
        }
    }
    const std::string path = halves.save(m_temp.path() + "/halves.png");
    ScribbleNode* node = ScribbleNode::create(Size(20, 20));
    ASSERT_NE(node, nullptr);
    node->setPosition(10, 10);
    ASSERT_TRUE(node->useBrush(Picture(2, 2, kBlue).save(m_temp.path() + "/dot.png"),
                               Scribble::kBrushPaint));
    ASSERT_TRUE(node->addTarget(path, Point(10, 10)));
    // A path that is already known is accepted, but its sprite and position stay as first given;
    // the new point is ignored.
    ASSERT_TRUE(node->addTarget(path, Point(0, 10)));
    ASSERT_TRUE(node->useTarget(path));
    Sprite* target = node->getScribble()->getTarget();
    EXPECT_EQ(target->getPosition(), Point(10, 10));
    node->paint(Point(6, 10));
    EXPECT_TRUE(colorNear(at(canvasImage(node).get(), 5, 9), kRed));

    // Giving a point to useTarget does move the stored sprite. Canvas column 5 now lies over
    // picture column 15, so the same stroke turns from red to green.
    ASSERT_TRUE(node->useTarget(path, Point(0, 10)));
    EXPECT_EQ(node->getScribble()->getTarget(), target);
    node->paint(Point(6, 10));
    EXPECT_TRUE(colorNear(at(canvasImage(node).get(), 5, 9), kGreen));

    EXPECT_TRUE(node->resetCanvas());
    EXPECT_TRUE(paintedColumns(node).empty());
}

TEST_F(ScribbleTest, MissingPicturesAreRefusedAndThePreviousBrushStays) {
    ScribbleNode* node = canvasOverRed();
    ASSERT_TRUE(node->useBrush(centreLineBrush(80, 4).save(m_temp.path() + "/brush.png"),
                               Scribble::kBrushPaint));
    // Clears messages from the setup, so that the checks below can be met only by the refused
    // calls.
    m_logged.clear();
    EXPECT_FALSE(node->useBrush(m_temp.path() + "/missing.png", Scribble::kBrushErase));
    EXPECT_TRUE(logContains("brush is null"));
    EXPECT_TRUE(logContains("Warning: Dot use this function frequently"));
    EXPECT_FALSE(node->useBrush("", Scribble::kBrushErase));
    EXPECT_FALSE(node->addTarget(m_temp.path() + "/missing.png"));
    EXPECT_FALSE(node->useTarget(m_temp.path() + "/missing.png", Point(1, 1)));
    EXPECT_FALSE(node->useTarget(nullptr));

    // The refused calls asked for erasing. That this stroke still paints shows that the brush type
    // stayed as it was, along with the picture.
    node->paint(Point(50, 10));
    EXPECT_EQ(paintedColumns(node), (std::vector<int>{49, 50}));
}

TEST_F(ScribbleTest, AlphaTestOutsideTheUnitRangeIsLoggedAndUsed) {
    ScribbleNode* node = ScribbleNode::create(Size(4, 4));
    ASSERT_NE(node, nullptr);
    m_logged.clear();
    node->getScribble()->setTargetAlphaTestValue(1.5f);
    EXPECT_TRUE(logContains("Apha value must in [0.0,1.0]"));
    // The value is read from the brush's program state, where the shader will take it: it arrives
    // as 1.5, not clamped to 1.
    const engine::ProgramUniform* uniform =
        node->getScribble()->getBrush()->getProgramState()->findUniform("f_alpha_value_target");
    ASSERT_NE(uniform, nullptr);
    EXPECT_FLOAT_EQ(uniform->values[0], 1.5f);
}

TEST_F(ScribbleTest, ContentAreaDrawsTheSamePixelsForLessAndPaintingDropsIt) {
    // A 40 x 20 picture, transparent but for a block of columns 10..15 and rows 6..9 from the
    // top, copied whole onto the canvas and drawn enlarged and filtered.
    Picture picture(40, 20);
    for (int y = 6; y < 10; ++y) {
        for (int x = 10; x < 16; ++x) {
            // Red runs from 40 to 240 in steps of 40, so each column differs and a shift by one
            // would show.
            picture.set(x, y, Color4B{static_cast<uint8_t>(40 * (x - 9)), 200, 90, 255});
        }
    }
    const std::string path = picture.save(m_temp.path() + "/block.png");
    ScribbleNode* node = ScribbleNode::create(Size(40, 20));
    ASSERT_NE(node, nullptr);
    // With linear filtering the block's edges blend into the transparent texels around it, so the
    // cut drawing has to keep that fringe to match.
    node->getScribble()->antiAliasing(node->getCanvas());
    ASSERT_TRUE(node->useTarget(path));
    ASSERT_TRUE(node->useBrush(path, Scribble::kBrushPaint));
    node->paint(Point(0, 0));
    // Moved only after painting, since paint takes world points. The fractions and the scale keep
    // texels off whole screen pixels, the hardest case for an exact match.
    node->setPosition(31.3f, 30.6f);
    node->setScale(1.5f);
    auto draw = [&]() {
        beginFrame();
        node->visit(*m_renderer, engine::AffineTransform::identity(), 255);
        endFrame();
        std::vector<Color4B> pixels;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                pixels.push_back(pixel(x, y));
            }
        }
        return pixels;
    };
    const std::vector<Color4B> whole = draw();
    const uint64_t wholePixels = m_renderer->getPixelsDrawn();

    // Rows 6..9 from the top of 20 are rows 10..13 from the bottom.
    node->setContentArea(engine::Rect(10, 10, 6, 4));
    const std::vector<Color4B> cut = draw();
    // The block is 24 of the canvas's 800 texels, which leaves room for a fringe below the limit
    // of a quarter. Comparing the two numbers directly needs a counter that starts again with each
    // frame.
    EXPECT_LT(m_renderer->getPixelsDrawn(), wholePixels / 4);
    int mismatches = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        mismatches += whole[i] != cut[i];
    }
    EXPECT_EQ(mismatches, 0);

    ASSERT_TRUE(node->useBrush(Picture(2, 2, kBlue).save(m_temp.path() + "/dot.png"),
                               Scribble::kBrushErase));
    // Erasing can only remove pixels, so whatever is left still lies inside the area and it may
    // stay. Painting could add some outside it.
    node->paint(Point(0, 0));
    EXPECT_TRUE(node->hasContentArea());
    ASSERT_TRUE(node->useBrush(Scribble::kBrushPaint));
    // The point lies off the canvas, which is now centred on (31.3, 30.6). The paint call itself
    // drops the area, whether or not a pixel changes.
    node->paint(Point(0, 0));
    EXPECT_FALSE(node->hasContentArea());
    // The stroke above dropped the area, so it is set again to see the reset drop it too.
    node->setContentArea(engine::Rect(10, 10, 6, 4));
    ASSERT_TRUE(node->resetCanvas());
    EXPECT_FALSE(node->hasContentArea());
}

TEST_F(ScribbleTest, CanvasFilteringFollowsAntiAliasing) {
    ScribbleNode* node = ScribbleNode::create(Size(4, 4));
    ASSERT_NE(node, nullptr);
    // Nearest is set first so that the change to linear below is a real one, whatever a new canvas
    // starts with.
    node->getScribble()->disAntiAliasing(node->getCanvas());
    EXPECT_EQ(node->getCanvas()->getTexture()->getFilter(), engine::TextureFilter::Nearest);
    node->getScribble()->antiAliasing(node->getCanvas());
    EXPECT_EQ(node->getCanvas()->getTexture()->getFilter(), engine::TextureFilter::Linear);
}

class ScribbleTouchNodeTest : public ScribbleTest {
protected:
    void SetUp() override {
        ScribbleTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // here before going on.
        if (IsSkipped()) {
            return;
        }
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        engine::Director::getInstance()->mainLoop(0.f);
        // Asked after the painter: counts what the painter leaves.
        m_behind = engine::EventListenerTouchOneByOne::create();
        m_behind->onTouchBegan = [this](engine::Touch*) {
            ++m_behindTouches;
            // Returning false leaves the touch unclaimed, so this listener sees only the
            // beginnings and each touch that gets past the painter counts once.
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(m_behind, 2);
    }

    engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    void touch(engine::TouchPhase phase, const Point& at) {
        // All touches use id 0, one finger, so each must end or be cancelled before the next
        // begins.
        dispatcher()->dispatchTouch(phase, 0, at);
    }
    size_t eatSounds() {
        size_t count = 0;
        for (const auto& record :
             m_harness.audio().recordsOf(engine::RecordingAudioPlayer::Call::PlayEffect)) {
            // Adds one for each matching record. The count runs over the whole test, so later
            // checks include earlier sounds.
            count += record.path == "sounds/eat.mp3";
        }
        return count;
    }

    GameHarness m_harness;
    engine::Scene* m_scene = nullptr;
    engine::EventListenerTouchOneByOne* m_behind = nullptr;
    int m_behindTouches = 0;
};

TEST_F(ScribbleTouchNodeTest, TakesTouchesOnlyOnceEnabledAndStampsWhereTheyEnd) {
    ScribbleTouchNode* node = ScribbleTouchNode::create(Size(200, 20));
    ASSERT_NE(node, nullptr);
    node->setPosition(100, 10);
    m_scene->addChild(node);
    node->useTarget(Picture(200, 20, kRed).sprite(), Point(100, 10));
    ASSERT_TRUE(node->useBrush(centreLineBrush(80, 4).save(m_temp.path() + "/brush.png"),
                               Scribble::kBrushPaint));

    EXPECT_FALSE(node->isEnabled());
    touch(engine::TouchPhase::Began, Point(30, 10));
    touch(engine::TouchPhase::Ended, Point(30, 10));
    // While disabled the node does not claim the touch, so it reaches the listener behind.
    EXPECT_EQ(m_behindTouches, 1);
    EXPECT_EQ(eatSounds(), 0u);
    EXPECT_TRUE(paintedColumns(node).empty());

    node->enable();
    EXPECT_TRUE(node->isEnabled());
    touch(engine::TouchPhase::Began, Point(30, 10));
    touch(engine::TouchPhase::Moved, Point(60, 10));
    touch(engine::TouchPhase::Ended, Point(90, 10));
    EXPECT_EQ(m_behindTouches, 1);
    EXPECT_EQ(eatSounds(), 1u);
    // Only the end of the touch stamps: a mark at 30 or 60, where it began and moved, would fail
    // as a stray column.
    EXPECT_TRUE(stampedAt(paintedColumns(node), {90}));

    // Far outside the canvas: still taken, the stamp lands off the picture.
    touch(engine::TouchPhase::Began, Point(500, 300));
    touch(engine::TouchPhase::Ended, Point(500, 300));
    EXPECT_EQ(m_behindTouches, 1);
    EXPECT_EQ(eatSounds(), 2u);

    touch(engine::TouchPhase::Began, Point(150, 10));
    // A cancelled touch ends without a stamp or a sound; the count stays at 2 and the only mark is
    // still the one at 90.
    touch(engine::TouchPhase::Cancelled, Point(150, 10));
    EXPECT_EQ(eatSounds(), 2u);
    EXPECT_TRUE(stampedAt(paintedColumns(node), {90}));
}

TEST_F(ScribbleTouchNodeTest, LeavesTheDispatcherWhenDestroyed) {
    {
        RefPtr<ScribbleTouchNode> node = ScribbleTouchNode::create(Size(10, 10));
        ASSERT_NE(node, nullptr);
        node->enable();
        // Drains the reference left by create, so that the RefPtr's is the last one and the node
        // is destroyed at the end of this block.
        engine::AutoreleasePool::getInstance().drain();
    }
    touch(engine::TouchPhase::Began, Point(5, 5));
    touch(engine::TouchPhase::Ended, Point(5, 5));
    // The touch lies where the enabled node would have taken it. Reaching the listener behind
    // shows that the node's own listener went with it.
    EXPECT_EQ(m_behindTouches, 1);
    EXPECT_EQ(eatSounds(), 0u);
}

}  // namespace
