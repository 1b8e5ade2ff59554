/*
 * Draws nodes into RenderTextures and checks the picture in three ways: read back as an Image,
 * saved to disk and decoded again, or shown on the frame by visiting the target. Several tests
 * start from the same painted 40 x 20 target, and the others fill small ones with drawNode or
 * clear, inside begin and end or without them. Images are addressed from the top row down and
 * frame pixels from the bottom up, so the same spot has a different y in each. The last test takes
 * the renderer away and expects calls to fail with a log line instead of drawing.
 */
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "support/GLContext.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::BlendFunc;
using engine::Color4B;
using engine::Image;
using engine::Point;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture;
using testsupport::colorNear;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kNone{0, 0, 0, 0};

class RenderTargetTest : public testsupport::GLContextTest {
protected:
    TempFolder m_temp{"render-target-test"};
    // Initialised from m_temp, so it must stay declared after it: members are built in the order
    // of declaration.
    std::string m_folder = m_temp.path();
};

// Reads one pixel of a picture stored as four bytes each, row by row from the top. In a picture 40
// wide, (20, 4) starts at byte (4 * 40 + 20) * 4 = 720. Neither the pointer nor the range is
// checked, so the image must exist and contain the point.
Color4B at(const Image* image, int x, int yFromTop) {
    const uint8_t* p =
        image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

TEST_F(RenderTargetTest, DrawingLandsInThePictureReadBackUpright) {
    RenderTexture* target = testsupport::paintedTarget();
    Image* image = target->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 40);
    EXPECT_EQ(image->getHeight(), 20);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_TRUE(colorNear(at(image, 20, 0), kRed));
    EXPECT_TRUE(colorNear(at(image, 20, 4), kRed));
    EXPECT_TRUE(colorNear(at(image, 20, 10), kNone));
    // Half-transparent blue reads 128 in both blue and alpha, because the picture keeps
    // premultiplied colour; straight colour would read 255 in blue.
    EXPECT_TRUE(colorNear(at(image, 2, 17), {0, 0, 128, 128}, 1));
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(RenderTargetTest, DrawingIntoATargetInTheMiddleOfAFrameLeavesTheFrameAsItWas) {
    beginFrame({0.f, 0.f, 0.f, 1.f});
    engine::LayerColor* left = engine::LayerColor::create(kRed, 10, 64);
    left->visit(*m_renderer, engine::AffineTransform::identity(), 255);
    // This draws into another target while the frame is open and the left layer has already been
    // visited. Both that layer and the one visited afterwards must still land in the frame.
    RenderTexture* target = testsupport::paintedTarget();
    engine::LayerColor* right = engine::LayerColor::create(kBlue, 10, 64);
    right->setPosition(54, 0);
    right->visit(*m_renderer, engine::AffineTransform::identity(), 255);
    endFrame();
    EXPECT_TRUE(colorNear(pixel(5, 60), kRed));
    // This point lies beyond 40 x 20, so the right layer would be missing here if the target's
    // viewport stayed in force after its drawing ended.
    EXPECT_TRUE(colorNear(pixel(58, 60), kBlue));
    EXPECT_TRUE(colorNear(pixel(32, 32), {0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(at(target->newImage(), 20, 0), kRed));
}

TEST_F(RenderTargetTest, ANodeIsDrawnByItsOwnTransformWhateverItsParent) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(30, 30);
    engine::LayerColor* child = engine::LayerColor::create(kRed, 4, 4);
    child->setPosition(2, 2);
    parent->addChild(child);
    RenderTexture* target = RenderTexture::create(16, 16);
    target->drawNode(child);
    Image* image = target->newImage();
    // By its own position the child covers 2..6 on both axes, counted from the bottom left, so
    // bottom row 3 is row 16 - 1 - 3 = 12 from the top. With the parent's 30 added it would start
    // at 32, outside the 16 x 16 picture.
    EXPECT_TRUE(colorNear(at(image, 3, 12), kRed));
    EXPECT_TRUE(colorNear(at(image, 8, 8), kNone));
}

TEST_F(RenderTargetTest, ClearFillsThePictureInsideOrOutsideBeginEnd) {
    RenderTexture* target = RenderTexture::create(8, 8);
    target->clear({0.f, 1.f, 0.f, 1.f});
    EXPECT_TRUE(colorNear(at(target->newImage(), 4, 4), {0, 255, 0, 255}));
    target->begin();
    target->clear({0.f, 0.f, 0.f, 0.f});
    target->end();
    EXPECT_TRUE(colorNear(at(target->newImage(), 4, 4), kNone));
}

TEST_F(RenderTargetTest, SavedPngDecodesToTheSamePixels) {
    RenderTexture* target = testsupport::paintedTarget();
    Image* drawn = target->newImage();
    ASSERT_TRUE(target->saveToFile(m_folder + "/eat.png", false));
    Image* alpha = Image::createWithFile(m_folder + "/eat.png");
    ASSERT_NE(alpha, nullptr);
    // The file holds straight alpha; premultiplied again it is what was drawn, exactly.
    Texture* reloaded = Texture::createWithImage(alpha);
    // Half-transparent blue shows why the match can be exact: the drawn 128 at alpha 128 is saved
    // as straight 255, and 255 * 128 / 255 gives 128 again.
    EXPECT_EQ(reloaded->getPendingPixels(),
              std::vector<uint8_t>(drawn->getData(), drawn->getData() + drawn->getDataLen()));

    ASSERT_TRUE(target->saveToFile(m_folder + "/mail.png", true));
    Image* rgb = Image::createWithFile(m_folder + "/mail.png");
    ASSERT_NE(rgb, nullptr);
    // With the flag set the file is opaque but keeps the premultiplied numbers, as if the picture
    // lay on black: half blue becomes a solid 128 and empty areas become black.
    EXPECT_TRUE(colorNear(at(rgb, 2, 17), {0, 0, 128, 255}, 1));
    EXPECT_TRUE(colorNear(at(rgb, 20, 10), {0, 0, 0, 255}));

    ASSERT_TRUE(target->saveToFile(m_folder + "/album.jpg"));
    Image* jpeg = Image::createWithFile(m_folder + "/album.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_TRUE(colorNear(at(jpeg, 20, 1), kRed, 12));  // JPEG at quality 90
}

TEST_F(RenderTargetTest, DisplaySpriteShowsThePictureUprightCentredOnTheTarget) {
    RenderTexture* target = testsupport::paintedTarget();
    target->setPosition(32, 32);
    beginFrame();
    target->visit(*m_renderer, engine::AffineTransform::identity(), 255);
    endFrame();
    // The 40 x 20 picture spans x 12..52 and y 22..42; its red band is at the top.
    EXPECT_TRUE(colorNear(pixel(32, 40), kRed));
    EXPECT_TRUE(colorNear(pixel(32, 30), kNone));
    // This is the point read as (2, 17) in the picture: x is 14 - 12 = 2, and 24 - 22 = 2 rows up
    // from the bottom is row 19 - 2 = 17 from the top.
    EXPECT_TRUE(colorNear(pixel(14, 24), {0, 0, 128, 128}, 1));
    EXPECT_TRUE(colorNear(pixel(10, 40), kNone));
}

// A stamp whose shape comes from its own texture and whose colour comes from a second picture
// at the same place, written with blend (one, zero); erasing uses (zero, zero).
const char* const kStampSource = R"(
#ifdef GL_ES
precision highp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D s_shape;
uniform sampler2D s_colours;
void main() {
    if (texture2D(s_shape, v_texCoord).a <= 0.0) discard;
    vec4 c = texture2D(s_colours, v_texCoord);
    if (c.a <= 0.0) discard;
    gl_FragColor = v_fragmentColor * c;
}
)";

TEST_F(RenderTargetTest, StampsWithASecondPictureCopyItExactlyAndEraseWhereTheShapeIs) {
    // A 16 x 16 picture of distinct opaque colours with a transparent corner.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The corner keeps its colour bytes and is transparent by alpha alone, so the shader
            // has to discard there by alpha for the canvas to stay clear.
            const bool corner = x < 4 && y < 4;
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                           static_cast<uint8_t>(200), static_cast<uint8_t>(corner ? 0 : 255)});
        }
    }
    Image* picture = Image::createWithRGBAData(16, 16, pixels);
    Texture* colours = Texture::createWithImage(picture);
    // The 16 x 16 brush centred at (8, 8) puts one texel on each canvas pixel, and nearest
    // filtering keeps neighbours from mixing, so the copy can be compared pixel by pixel.
    colours->setFilter(engine::TextureFilter::Nearest);
    engine::Program* program = engine::Program::createWithFragmentSource(kStampSource);
    ASSERT_NE(program, nullptr);
    engine::ProgramState* state = engine::ProgramState::create(program);
    state->setUniformTexture("s_shape", 0, colours);
    state->setUniformTexture("s_colours", 1, colours);
    Sprite* brush = Sprite::createWithTexture(colours);
    brush->setProgramState(state);
    brush->setBlendFunc(BlendFunc{BlendFunc::kOne, BlendFunc::kZero});
    brush->setPosition(8, 8);

    RenderTexture* canvas = RenderTexture::create(16, 16);
    canvas->clear({0.f, 0.f, 0.f, 0.f});
    canvas->begin();
    canvas->drawNode(brush);
    canvas->end();
    Image* copied = canvas->newImage();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t* source = &pixels[(static_cast<size_t>(y) * 16 + x) * 4];
            const Color4B expected =
                source[3] == 0 ? kNone : Color4B{source[0], source[1], source[2], 255};
            // Stops at the first wrong pixel, so that one mistake does not report up to 256
            // failures.
            ASSERT_TRUE(colorNear(at(copied, x, y), expected)) << x << ", " << y;
        }
    }

    // Erase with a 4 x 4 shape in the middle.
    std::vector<uint8_t> dot(4 * 4 * 4, 255);
    Sprite* eraser = Sprite::createWithTexture(Texture::createWithRGBAData(4, 4, dot.data(), true));
    eraser->setProgramState(state);
    // With both factors zero the shader's colour no longer matters, only which pixels it does not
    // discard: those become zero in all channels.
    eraser->setBlendFunc(BlendFunc{BlendFunc::kZero, BlendFunc::kZero});
    eraser->setPosition(8, 8);
    // The state is shared with the brush and still names the big picture as the shape, so it must
    // be pointed at the eraser's own texture before drawing.
    state->setUniformTexture("s_shape", 0, eraser->getTexture());
    canvas->drawNode(eraser);
    Image* bitten = canvas->newImage();
    // The eraser covers pixels 6..9 but stretches s_colours over its whole quad. Pixels 7 and 9
    // sample it at 0.375 and 0.875, clear of the transparent corner that ends at 0.25, where the
    // shader would discard and erase nothing.
    EXPECT_TRUE(colorNear(at(bitten, 7, 7), kNone));
    EXPECT_TRUE(colorNear(at(bitten, 9, 9), kNone));
    // Outside the eraser the earlier stamp must survive, since the canvas is not cleared in
    // between: 12 * 16 = 192 in red and green.
    EXPECT_TRUE(colorNear(at(bitten, 12, 12), {192, 192, 200, 255}));
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(RenderTargetTest, WithoutARendererNothingIsDrawnAndTheFailureIsLogged) {
    engine::Director::getInstance()->setRenderer(nullptr);
    RenderTexture* target = RenderTexture::create(8, 8);
    target->begin();
    // A begin that fails leaves the target not drawing, and the end that follows must cope with
    // that.
    EXPECT_FALSE(target->isDrawing());
    target->end();
    EXPECT_EQ(target->newImage(), nullptr);
    EXPECT_FALSE(target->saveToFile(m_folder + "/x.png"));
    EXPECT_TRUE(logContains("no renderer"));
    EXPECT_FALSE(fs::exists(m_folder + "/x.png"));
    EXPECT_EQ(RenderTexture::create(0, 8), nullptr);
}

}  // namespace
