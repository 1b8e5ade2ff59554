// What is made in memory (text, drawn pictures, programs, the renderer's own white) is drawn
// the same in a new GL context as in the one that went.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Director.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramState.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "support/GLContext.h"

using engine::Color4B;
using engine::RenderTexture;

namespace {

// Draws a picture, swaps the GL context for a new one under a renderer that stays alive, then
// draws again and compares the bytes. The fixture has the shared steps: drawn() renders a node
// tree into one frame, read() copies a target's picture, and loseContext() makes the swap. Render
// targets depend on an order of calls, keepAllContents() before the loss and
// restoreAllLostContents() after it. Labels, layers and programs are simply drawn again with no
// such call.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ContextLossTest : public testsupport::GLContextTest {
protected:
    ContextLossTest() : GLContextTest(96, 64) {}

    // The context goes with every GL object in it; the renderer lives on, as on a phone.
    void loseContext() {
        // The old context is destroyed before the next is made. A plain assignment would create
        // the new one while the old still existed.
        m_context.reset();
        m_context = engine::HeadlessGLContext::create(m_width, m_height);
        ASSERT_NE(m_context, nullptr);
    }
    // Identity transform and opacity 255 over opaque black, so two frames of one tree can differ
    // only through what the context lost.
    std::vector<uint8_t> drawn(engine::Node* node) {
        beginFrame({0.f, 0.f, 0.f, 1.f});
        node->visit(*m_renderer, engine::AffineTransform::identity(), 255);
        endFrame();
        return m_context->readPixels();
    }
    // A null image becomes an empty vector. Two failed reads would compare equal, so the tests
    // check a picture for emptiness before relying on it.
    std::vector<uint8_t> read(RenderTexture* target) {
        engine::Image* image = target->newImage();
        return image
                   ? std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())
                   : std::vector<uint8_t>();
    }
};

// The painted target, placed where the frame shows it.
RenderTexture* placedTarget() {
    RenderTexture* target = testsupport::paintedTarget();
    target->setPosition(30, 40);
    return target;
}

TEST_F(ContextLossTest, LabelsAndColourLayersDrawTheSamePixelsInANewContext) {
    engine::Node* root = engine::Node::create();
    engine::Label* label = engine::Label::create("Yum 42", kFont, 18);
    // Without glyphs both frames would lack the text and still match.
    ASSERT_NE(label->getTexture(), nullptr);
    label->setColor(engine::Color3B{255, 255, 0});
    label->setPosition(60, 14);
    root->addChild(engine::LayerColor::create({0, 128, 0, 255}, 20, 64));
    root->addChild(label);
    const std::vector<uint8_t> frame = drawn(root);
    // The layer covers columns 0 to 19 over the full height, so (5, 5) lies in it. This shows that
    // the frame compared below is not blank.
    EXPECT_TRUE(testsupport::colorNear(pixel(5, 5), {0, 128, 0, 255}));
    loseContext();
    EXPECT_EQ(drawn(root), frame);
    // The message after << is evaluated only when the check fails, and then the list has a front
    // element.
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

TEST_F(ContextLossTest, AKeptTargetShowsAndReadsTheSamePictureInANewContextAndTakesDrawing) {
    engine::Node* root = engine::Node::create();
    RenderTexture* target = placedTarget();
    root->addChild(target);
    const std::vector<uint8_t> frame = drawn(root);
    const std::vector<uint8_t> picture = read(target);
    ASSERT_FALSE(picture.empty());

    EXPECT_EQ(RenderTexture::keepAllContents(), 1u);
    // Four bytes a pixel for the 40 x 20 target: 3200.
    EXPECT_EQ(RenderTexture::getKeptBytes(), 40u * 20u * 4u);
    loseContext();
    EXPECT_EQ(RenderTexture::restoreAllLostContents(), 1u);
    // Putting the picture back also gives up the copy in memory.
    EXPECT_EQ(RenderTexture::getKeptBytes(), 0u);
    EXPECT_EQ(drawn(root), frame);
    EXPECT_EQ(read(target), picture);
    // Drawing goes over what was kept.
    engine::LayerColor* stroke = engine::LayerColor::create({255, 255, 255, 255}, 4, 4);
    // The 4 x 4 stroke covers columns 20 to 23 and, in a picture 20 rows high, rows 8 to 11
    // counted from either edge. So (21, 10) is inside it, while (20, 0) and (2, 17) must keep the
    // old picture.
    stroke->setPosition(20, 8);
    target->drawNode(stroke);
    const std::vector<uint8_t> after = read(target);
    ASSERT_EQ(after.size(), picture.size());
    // Rows are 40 pixels of 4 bytes: (21, 10) starts at byte (10 * 40 + 21) * 4 = 1684. The size
    // check above keeps these reads in range.
    const auto at = [](const std::vector<uint8_t>& pixels, int x, int yFromTop) {
        const size_t i = (static_cast<size_t>(yFromTop) * 40 + x) * 4;
        return Color4B{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    EXPECT_TRUE(testsupport::colorNear(at(after, 21, 10), {255, 255, 255, 255}));
    EXPECT_TRUE(testsupport::colorNear(at(after, 20, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::colorNear(at(after, 2, 17), at(picture, 2, 17)));
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

TEST_F(ContextLossTest, AProgramOfItsOwnIsMadeAgainInANewContextWithItsUniforms) {
    const char* const halfSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float f_gain;
void main() { gl_FragColor = v_fragmentColor * f_gain; }
)";
    engine::Program* program = engine::Program::createWithFragmentSource(halfSource);
    ASSERT_NE(program, nullptr);
    engine::ProgramState* state = engine::ProgramState::create(program);
    state->setUniformFloat("f_gain", 0.5f);
    // Blending is off, so the shader's output, alpha included, is what the frame holds. The quad
    // fills the left half of the frame.
    const auto frame = [&] {
        beginFrame();
        m_renderer->submitQuad(testsupport::quadFor(engine::Rect(0, 0, 48, 64)), nullptr, state,
                               engine::BlendFunc::disable());
        endFrame();
        return m_context->readPixels();
    };
    const std::vector<uint8_t> before = frame();
    // Half of 255 is 127.5, which may round either way, hence the tolerance of 1.
    EXPECT_TRUE(testsupport::colorNear(pixel(10, 10), {128, 128, 128, 128}, 1));
    loseContext();
    // The loss alone makes the program unusable, and the next draw builds it again. The uniform is
    // not set a second time, so an equal frame shows that the state kept 0.5.
    EXPECT_FALSE(program->isUsable());
    EXPECT_EQ(frame(), before);
    EXPECT_TRUE(program->isUsable());
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

TEST_F(ContextLossTest, ATargetNotKeptStartsAgainTransparentAndTakesDrawing) {
    RenderTexture* target = placedTarget();
    ASSERT_FALSE(read(target).empty());
    loseContext();
    // The copy is taken only at a pause; without one the picture is gone, said once.
    EXPECT_EQ(RenderTexture::restoreAllLostContents(), 0u);
    EXPECT_TRUE(logContains("was not kept"));
    const std::vector<uint8_t> picture = read(target);
    // Zeros at full size, unlike the empty vector of a failed read: the target still works but has
    // lost its picture.
    EXPECT_EQ(picture, std::vector<uint8_t>(40 * 20 * 4, 0));
    target->clear({0.f, 0.f, 1.f, 1.f});
    EXPECT_EQ(read(target)[2], 255);
    // Reading and clearing after the loss add no error to the one about the lost picture.
    EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(ContextLossTest, KeptCopiesDroppedWithoutALossLeaveTheTargetsAsTheyAre) {
    RenderTexture* target = placedTarget();
    const std::vector<uint8_t> picture = read(target);
    // The GL name tells whether the texture object is still the same one. Equal pixels alone would
    // not show a needless rebuild.
    const uint32_t name = target->getTexture()->getGLName();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(RenderTexture::keepAllContents(), 1u);
    // In the same context nothing is lost, so nothing is put back or uploaded.
    EXPECT_EQ(RenderTexture::restoreAllLostContents(), 0u);
    EXPECT_EQ(RenderTexture::dropAllKeptContents(), 40u * 20u * 4u);
    EXPECT_EQ(RenderTexture::getKeptBytes(), 0u);
    EXPECT_EQ(target->getTexture()->getGLName(), name);
    EXPECT_TRUE(target->getTexture()->getPendingPixels().empty());
    EXPECT_EQ(read(target), picture);
    EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
