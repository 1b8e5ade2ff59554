/*
 * Submits coloured and textured quads straight to the renderer and reads the 64 x 64 frame back,
 * to pin down placement, blending, tinting, filtering, viewport and batching. Each test opens a
 * frame with a clear colour, queues quads with a texture, an optional program state and a blend
 * function, and samples pixels once the frame has ended. A null texture draws the quad's plain
 * colour. Quad colours are given with straight alpha and are premultiplied on the way to the
 * screen, so expected values are premultiplied too. Pixel y counts up from the bottom.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Texture.h"
#include "support/GLContext.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::Rect;
using engine::Texture;
using testsupport::colorNear;
using testsupport::quadFor;

namespace {

class RendererTest : public testsupport::GLContextTest {};

// 2 x 2 texels, top row red and green, bottom row blue and white.
Texture* fourColourTexture() {
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return Texture::createWithRGBAData(2, 2, pixels, false);
}

TEST_F(RendererTest, TexturedQuadShowsItsPixelsUprightWhereItIsPlaced) {
    Texture* texture = fourColourTexture();
    // The texel centres land at 15 and 25 across the quad, while pixel 15 is sampled at 15.5.
    // Linear filtering would mix in a little of the neighbouring texel there, so the colours would
    // not be pure.
    texture->setFilter(engine::TextureFilter::Nearest);
    beginFrame();
    m_renderer->submitQuad(quadFor(Rect(10, 20, 20, 20)), texture, nullptr,
                           BlendFunc::alphaPremultiplied());
    endFrame();
    EXPECT_TRUE(colorNear(pixel(15, 35), {255, 0, 0, 255}));      // top left
    EXPECT_TRUE(colorNear(pixel(25, 35), {0, 255, 0, 255}));      // top right
    EXPECT_TRUE(colorNear(pixel(15, 25), {0, 0, 255, 255}));      // bottom left
    EXPECT_TRUE(colorNear(pixel(25, 25), {255, 255, 255, 255}));  // bottom right
    // The quad covers x 10..30 and y 20..40 with the upper ends excluded. Pixels 9 and 19 are the
    // last ones before it, 30 and 40 the first ones after it.
    EXPECT_TRUE(colorNear(pixel(9, 25), {0, 0, 0, 0}));
    EXPECT_TRUE(colorNear(pixel(30, 25), {0, 0, 0, 0}));
    EXPECT_TRUE(colorNear(pixel(15, 19), {0, 0, 0, 0}));
    EXPECT_TRUE(colorNear(pixel(15, 40), {0, 0, 0, 0}));
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(RendererTest, HalfTransparentQuadBlendsOverWhatIsBelow) {
    beginFrame({0.f, 0.f, 1.f, 1.f});
    // Straight (255, 0, 0) at alpha 128 over opaque blue: premultiplied (128, 0, 0, 128) plus
    // blue times 127/255.
    m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64), {255, 0, 0, 128}), nullptr, nullptr,
                           BlendFunc::alphaPremultiplied());
    endFrame();
    EXPECT_TRUE(colorNear(pixel(32, 32), {128, 0, 127, 255}, 1));  // one level of GPU rounding
}

TEST_F(RendererTest, HalfTransparentTextureIsPremultipliedOnce) {
    const uint8_t straight[4] = {200, 100, 0, 128};
    // The false marks the bytes as straight alpha, to be premultiplied when the texture is made.
    // Doing that a second time while drawing would bring red down to about 50 instead of 100.
    Texture* texture = Texture::createWithRGBAData(1, 1, straight, false);
    beginFrame({0.f, 1.f, 0.f, 1.f});
    m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), texture, nullptr,
                           BlendFunc::alphaPremultiplied());
    endFrame();
    // 200 * 128/255 = 100, 100 * 128/255 = 50; green below kept by 127/255.
    EXPECT_TRUE(colorNear(pixel(1, 1), {100, 50 + 127, 0, 255}, 1));
}

// Opaque white quads are drawn without the vertex colour; any other colour must still tint,
// whether its quad is drawn alone or in one call with white ones.
TEST_F(RendererTest, VertexColourTintsUnlessItIsOpaqueWhite) {
    const uint8_t straight[4] = {200, 100, 40, 255};
    Texture* texture = Texture::createWithRGBAData(1, 1, straight, false);
    struct Case {
        Color4B color;
        Color4B expected;
    };
    // The expected values are the texture times the premultiplied vertex colour. Red 128 gives 200
    // * 128 / 255 = 100, and alpha 128 halves every channel. The last case is one step away from
    // white, so it must be treated as tinted, yet 40 * 254 / 255 still rounds to 40.
    const Case cases[] = {
        {{255, 255, 255, 255}, {200, 100, 40, 255}},
        {{128, 255, 255, 255}, {100, 100, 40, 255}},
        {{255, 255, 255, 128}, {100, 50, 20, 128}},
        {{255, 255, 254, 255}, {200, 100, 40, 255}},
    };
    for (const Case& c : cases) {
        // The white quad shares texture, state and blend function with the tested one, so both can
        // go into one call, where a shortcut chosen for the white quad must not swallow the
        // other's tint.
        for (bool withWhite : {false, true}) {
            beginFrame();
            if (withWhite) {
                m_renderer->submitQuad(quadFor(Rect(0, 0, 32, 64)), texture, nullptr,
                                       BlendFunc::alphaPremultiplied());
            }
            m_renderer->submitQuad(quadFor(Rect(32, 0, 32, 64), c.color), texture, nullptr,
                                   BlendFunc::alphaPremultiplied());
            endFrame();
            EXPECT_TRUE(colorNear(pixel(48, 32), c.expected, 1))
                << "colour " << int(c.color.r) << " " << int(c.color.a) << " with white "
                << withWhite;
            if (withWhite) {
                // The tint must not spread the other way either: the white quad keeps the
                // texture's own colour.
                EXPECT_TRUE(colorNear(pixel(16, 32), {200, 100, 40, 255}));
            }
        }
    }
}

TEST_F(RendererTest, ReplaceAndClearBlendFunctions) {
    const BlendFunc replace{BlendFunc::kOne, BlendFunc::kZero};
    const BlendFunc erase{BlendFunc::kZero, BlendFunc::kZero};
    // Both blend functions have a zero factor for what is below, so none of this opaque white may
    // survive. If it did, alpha would read more than the expected 128 and 0.
    beginFrame({1.f, 1.f, 1.f, 1.f});
    m_renderer->submitQuad(quadFor(Rect(0, 0, 32, 64), {255, 0, 0, 128}), nullptr, nullptr,
                           replace);
    m_renderer->submitQuad(quadFor(Rect(32, 0, 32, 64), {255, 0, 0, 128}), nullptr, nullptr, erase);
    endFrame();
    // Replace writes the premultiplied fragment as it is, alpha included.
    EXPECT_TRUE(colorNear(pixel(10, 10), {128, 0, 0, 128}, 1));
    EXPECT_TRUE(colorNear(pixel(50, 10), {0, 0, 0, 0}));
}

TEST_F(RendererTest, FilteringSwitchesBetweenNearestAndLinear) {
    const uint8_t pixels[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    Texture* texture = Texture::createWithRGBAData(2, 1, pixels, true);
    // Pixel 24's centre maps to 0.27 of the way from the first texel's centre to the second.
    const Color4B quarter[2] = {{0, 0, 0, 255}, {68, 68, 68, 255}};
    const engine::TextureFilter filters[2] = {engine::TextureFilter::Nearest,
                                              engine::TextureFilter::Linear};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "nearest" : "linear");
        // The same texture serves both rounds, so the second one also checks that a filter change
        // takes effect on a texture that has already been drawn.
        texture->setFilter(filters[i]);
        beginFrame();
        m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), texture, nullptr, BlendFunc::disable());
        endFrame();
        // Two levels for the GPU's filtering precision.
        EXPECT_TRUE(colorNear(pixel(24, 10), quarter[i], 2));
    }
}

TEST_F(RendererTest, FrameViewportPlacesTheDesignAreaAndTheClearCoversTheBars) {
    // A 32 x 32 design area drawn into the middle of the 64 x 64 frame.
    m_renderer->beginFrame(Rect(16, 16, 32, 32), engine::Size(32, 32), {0.f, 1.f, 0.f, 1.f});
    m_renderer->submitQuad(quadFor(Rect(0, 0, 16, 16), {255, 0, 0, 255}), nullptr, nullptr,
                           BlendFunc::alphaPremultiplied());
    m_renderer->endFrame();
    EXPECT_TRUE(colorNear(pixel(17, 17), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(31, 31), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(33, 33), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(5, 5), {0, 255, 0, 255}));
}

TEST_F(RendererTest, AFrameOfManyQuadsDrawsEveryOneInAsFewCallsAsTheDriverAllows) {
    beginFrame();
    const int count = 40000;
    for (int i = 0; i < count; ++i) {
        // All stacked in one corner, but the last one, alone at the other corner.
        const float x = i == count - 1 ? 60.f : 0.f;
        m_renderer->submitQuad(quadFor(Rect(x, x, 4, 4), {0, 255, 0, 255}), nullptr, nullptr,
                               BlendFunc::alphaPremultiplied());
    }
    endFrame();
    EXPECT_TRUE(colorNear(pixel(62, 62), {0, 255, 0, 255}));
    const size_t perCall = m_renderer->getDriver().getMaxQuadsPerDraw();
    // Division rounded up: a limit of 16384 quads, for example, would give (40000 + 16383) / 16384
    // = 3 calls, the last one partly filled.
    EXPECT_EQ(m_renderer->getDrawCallCount(), (count + perCall - 1) / perCall);
}

TEST_F(RendererTest, StandInTexturesDrawNothing) {
    beginFrame({0.f, 0.f, 1.f, 1.f});
    // A null texture would draw a plain white quad here, but a texture from createStandIn must
    // drop the quad altogether: the blue stays and no draw call is made.
    m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), Texture::createStandIn(64, 64), nullptr,
                           BlendFunc::alphaPremultiplied());
    endFrame();
    EXPECT_TRUE(colorNear(pixel(32, 32), {0, 0, 255, 255}));
    EXPECT_EQ(m_renderer->getDrawCallCount(), 0u);
}

}  // namespace
