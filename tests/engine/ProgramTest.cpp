/*
 * Draws small frames with custom shader programs and reads pixels back, to check that uniform
 * values, discards and shared states take effect on screen. The drawing tests build a Program from
 * source text, wrap it in a ProgramState that holds the uniform values, submit quads or visit a
 * node between beginFrame and endFrame, and sample pixels afterwards, when everything queued has
 * been drawn. A source that fails to build gives a null Program and a line in the log that the
 * fixture captures. The remaining tests look only at returned pointers and at that log.
 */
#include "engine/render/Program.h"

#include <gtest/gtest.h>

#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "support/GLContext.h"

using engine::BlendFunc;
using engine::Program;
using engine::ProgramCache;
using engine::ProgramState;
using engine::Rect;
using engine::Texture;
using testsupport::colorNear;
using testsupport::quadFor;

namespace {

class ProgramTest : public testsupport::GLContextTest {};

// Each uniform leaves its own mark on the result: f_gain scales the colour, v_offset adds to red
// and green only, and v_invert flips it. Alpha is forced to 1 before the mask is applied, so an
// opaque mask gives alpha 255 and an empty one gives zero in all four channels.
const char* const kTintSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D s_mask;
uniform float f_gain;
uniform vec2 v_offset;
uniform int v_invert;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * f_gain + vec4(v_offset, 0.0, 0.0);
    if (v_invert != 0) { c = vec4(1.0) - c; }
    gl_FragColor = vec4(c.rgb, 1.0) * texture2D(s_mask, v_texCoord).a;
}
)";

// Makes a new one-texel texture at each call, so two calls with equal colours still give two
// textures. The callers pass alpha 255 or all zeros, for which straight and premultiplied colour
// are the same bytes.
Texture* solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t pixel[4] = {r, g, b, a};
    return Texture::createWithRGBAData(1, 1, pixel, true);
}

TEST_F(ProgramTest, UniformsOfEveryKindReachTheFragmentStage) {
    Program* program = Program::createWithFragmentSource(kTintSource);
    ASSERT_NE(program, nullptr);
    ProgramState* state = ProgramState::create(program);
    state->setUniformFloat("f_gain", 0.5f);
    state->setUniformVec2("v_offset", engine::Point(0.25f, 0.f));
    state->setUniformInt("v_invert", 0);
    state->setUniformTexture("s_mask", 1, solid(0, 0, 0, 255));
    beginFrame();
    m_renderer->submitQuad(quadFor(Rect(0, 0, 32, 64)), solid(200, 100, 0, 255), state,
                           BlendFunc::disable());
    // The left quad is drawn here, while v_invert is still 0, so the pixel checks below do not
    // rely on how a setter treats quads still queued. The next test covers that case.
    m_renderer->flush();
    state->setUniformInt("v_invert", 1);
    m_renderer->submitQuad(quadFor(Rect(32, 0, 32, 64)), solid(200, 100, 0, 255), state,
                           BlendFunc::disable());
    endFrame();
    // (200 * 0.5 + 64, 100 * 0.5, 0): then inverted on the right.
    EXPECT_TRUE(colorNear(pixel(10, 10), {164, 50, 0, 255}, 1));
    // On the right each channel is 255 minus its value on the left: 255 - 164 = 91, 255 - 50 =
    // 205, 255 - 0 = 255. Alpha is not inverted, because the shader writes 1.0 there.
    EXPECT_TRUE(colorNear(pixel(50, 10), {91, 205, 255, 255}, 1));

    // A mask with nothing in it (sampler on unit 1) blanks the output.
    state->setUniformTexture("s_mask", 1, solid(0, 0, 0, 0));
    // The frame is cleared to opaque blue so that a blank result can only come from the quad: with
    // blending off its zeros replace the blue, while a quad that was never drawn would leave the
    // blue in place.
    beginFrame({0.f, 0.f, 1.f, 1.f});
    m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), solid(200, 100, 0, 255), state,
                           BlendFunc::disable());
    endFrame();
    EXPECT_TRUE(colorNear(pixel(10, 10), {0, 0, 0, 0}));
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

TEST_F(ProgramTest, QuadsQueuedBeforeAUniformChangeDrawWithTheOldValue) {
    Program* program = Program::createWithFragmentSource(kTintSource);
    ASSERT_NE(program, nullptr);
    ProgramState* state = ProgramState::create(program);
    // v_offset and v_invert are left unset here. GL starts uniforms at zero when a program is
    // linked, so the gain alone decides the colour.
    state->setUniformTexture("s_mask", 1, solid(0, 0, 0, 255));
    state->setUniformFloat("f_gain", 1.f);
    beginFrame();
    m_renderer->submitQuad(quadFor(Rect(0, 0, 32, 64)), solid(200, 0, 0, 255), state,
                           BlendFunc::disable());
    // The left quad is still queued at this point and must keep the gain of 1. If the new value
    // reached it, both halves would come out black.
    state->setUniformFloat("f_gain", 0.f);
    m_renderer->submitQuad(quadFor(Rect(32, 0, 32, 64)), solid(200, 0, 0, 255), state,
                           BlendFunc::disable());
    endFrame();
    EXPECT_TRUE(colorNear(pixel(10, 10), {200, 0, 0, 255}, 1));
    EXPECT_TRUE(colorNear(pixel(50, 10), {0, 0, 0, 255}, 1));
    // Two quads cannot share one call here, since they differ in gain and in texture.
    EXPECT_EQ(m_renderer->getDrawCallCount(), 2u);
}

// Blending off, over the whole frame: with the default program that would hide what is below,
// but a program of one's own may leave pixels unwritten.
TEST_F(ProgramTest, AProgramThatDiscardsOverTheWholeFrameLeavesWhatIsBelow) {
    Program* program = Program::createWithFragmentSource(R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    if (gl_FragCoord.x < 32.0) { discard; }
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_fragmentColor;
}
)");
    ASSERT_NE(program, nullptr);
    ProgramState* state = ProgramState::create(program);
    beginFrame();
    m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), solid(255, 0, 0, 255), nullptr,
                           BlendFunc::alphaPremultiplied());
    m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), solid(0, 255, 0, 255), state,
                           BlendFunc::disable());
    endFrame();
    // gl_FragCoord lies at pixel centres, so column 31 (31.5) is the last one discarded and column
    // 32 (32.5) is the first green one. The red quad underneath must still be drawn although the
    // second covers it completely.
    EXPECT_TRUE(colorNear(pixel(10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(50, 10), {0, 255, 0, 255}));
}

TEST_F(ProgramTest, BrokenSourcesAreLoggedAndMakeNoProgram) {
    // A null vertex source selects createWithFragmentSource, which supplies its own vertex stage.
    // In the last case both stages compile, but no vertex stage writes v_missing, so the failure
    // comes at the link.
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* logged;
    };
    const Case cases[] = {
        {"fragment does not compile", nullptr, "void main() { gl_FragColor = nonsense; }",
         "the fragment shader does not compile"},
        {"vertex does not compile", "void main() { gl_Position = 1; }",
         "void main() { gl_FragColor = vec4(1.0); }", "the vertex shader does not compile"},
        {"varyings do not match", nullptr,
         "precision mediump float; varying vec3 v_missing;"
         " void main() { gl_FragColor = vec4(v_missing, 1.0); }",
         "do not link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message left by the previous case could satisfy the search below.
        m_logged.clear();
        Program* program = c.vertex ? Program::createWithSources(c.vertex, c.fragment)
                                    : Program::createWithFragmentSource(c.fragment);
        EXPECT_EQ(program, nullptr);
        EXPECT_TRUE(logContains(c.logged)) << (m_logged.empty() ? "" : m_logged.front());
    }
}

// Ignores both the texture's colour and the vertex colour, so a red sprite turns green only if
// this program really drew it.
const char* const kGreenSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) * texture2D(u_texture, v_texCoord).a; }
)";

TEST_F(ProgramTest, AStateGivenToANodeAndItsDescendantsDrawsThemAllAndABrokenOneChangesNothing) {
    Texture* red = solid(255, 0, 0, 255);
    engine::Sprite* parent = engine::Sprite::createWithTexture(red);
    parent->setScale(20.f);
    parent->setPosition(16, 32);
    engine::Sprite* child = engine::Sprite::createWithTexture(red);
    child->setPosition(2.f, 0.5f);  // 32 design points right of the parent, in its scale
    parent->addChild(child);
    ProgramState* green = ProgramState::create(Program::createWithFragmentSource(kGreenSource));
    ASSERT_NE(green, nullptr);
    // The child is already attached here, so the recursive call reaches it as well as the parent.
    parent->setProgramStateRecursively(green);
    EXPECT_EQ(child->getProgramState(), green);

    // Building a replacement from a broken source gives nothing to apply.
    Program* broken = Program::createWithFragmentSource("void main() { oops }");
    EXPECT_EQ(broken, nullptr);
    EXPECT_TRUE(logContains("does not compile"));
    EXPECT_EQ(parent->getProgramState(), green);

    beginFrame();
    parent->visit(*m_renderer, engine::AffineTransform::identity(), 255);
    endFrame();
    EXPECT_TRUE(colorNear(pixel(16, 32), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(48, 32), {0, 255, 0, 255}));
    EXPECT_EQ(m_renderer->getDrawCallCount(), 1u);  // one state and one texture: one batch
}

TEST_F(ProgramTest, CacheSharesByKeyAndReplaces) {
    Program* first = Program::createWithFragmentSource(Program::defaultFragmentSource());
    Program* second = Program::createWithFragmentSource(Program::defaultFragmentSource());
    ProgramCache* cache = ProgramCache::getInstance();
    // The cache is one shared instance, so the test relies on this key being absent at the start
    // and removes it again at the end.
    EXPECT_EQ(cache->getProgram("brush"), nullptr);
    cache->addProgram(first, "brush");
    EXPECT_EQ(cache->getProgram("brush"), first);
    // Both programs come from the same source, so only the pointer tells that the entry was
    // replaced and not kept.
    cache->addProgram(second, "brush");
    EXPECT_EQ(cache->getProgram("brush"), second);
    cache->removeProgram("brush");
    EXPECT_EQ(cache->getProgram("brush"), nullptr);
}

TEST_F(ProgramTest, SettingAUniformTheProgramLacksWarnsOnce) {
    ProgramState* state =
        ProgramState::create(Program::createWithFragmentSource(Program::defaultFragmentSource()));
    state->setUniformFloat("f_nothing", 1.f);
    // A different value under the same missing name must add no second line, or a uniform set on
    // every frame would flood the log.
    state->setUniformFloat("f_nothing", 2.f);
    EXPECT_EQ(loggedErrors().size(), 1u);
    EXPECT_TRUE(logContains("no active uniform f_nothing"));
}

}  // namespace
