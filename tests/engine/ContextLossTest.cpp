// What is made in memory (text, programs, the renderer's own white) is drawn the same in
// a new GL context as in the one that went.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Director.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "support/GLContext.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ContextLossTest : public testsupport::GLContextTest {
protected:
    ContextLossTest() : GLContextTest(96, 64) {}

    // The context goes with every GL object in it; the renderer lives on, as on a phone.
    void loseContext() {
        m_context.reset();
        m_context = engine::HeadlessGLContext::create(m_width, m_height);
        ASSERT_NE(m_context, nullptr);
    }
    std::vector<uint8_t> drawn(engine::Node* node) {
        beginFrame({0.f, 0.f, 0.f, 1.f});
        node->visit(*m_renderer, engine::AffineTransform::identity(), 255);
        endFrame();
        return m_context->readPixels();
    }
};

TEST_F(ContextLossTest, LabelsAndColourLayersDrawTheSamePixelsInANewContext) {
    engine::Node* root = engine::Node::create();
    engine::Label* label = engine::Label::create("Yum 42", kFont, 18);
    ASSERT_NE(label->getTexture(), nullptr);
    label->setColor(engine::Color3B{255, 255, 0});
    label->setPosition(60, 14);
    root->addChild(engine::LayerColor::create({0, 128, 0, 255}, 20, 64));
    root->addChild(label);
    const std::vector<uint8_t> frame = drawn(root);
    EXPECT_TRUE(testsupport::colorNear(pixel(5, 5), {0, 128, 0, 255}));
    loseContext();
    EXPECT_EQ(drawn(root), frame);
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
    const auto frame = [&] {
        beginFrame();
        m_renderer->submitQuad(testsupport::quadFor(engine::Rect(0, 0, 48, 64)), nullptr, state,
                               engine::BlendFunc::disable());
        endFrame();
        return m_context->readPixels();
    };
    const std::vector<uint8_t> before = frame();
    EXPECT_TRUE(testsupport::colorNear(pixel(10, 10), {128, 128, 128, 128}, 1));
    loseContext();
    EXPECT_FALSE(program->isUsable());
    EXPECT_EQ(frame(), before);
    EXPECT_TRUE(program->isUsable());
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

}  // namespace
