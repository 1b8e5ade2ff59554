// Batching and the CPU transform, seen through a recording driver (no GL needed).
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/GLContext.h"

using engine::BlendFunc;
using engine::ClipVertex;
using engine::DrawCommand;
using engine::Rect;
using engine::Renderer;
using engine::Texture;
using testsupport::quadFor;

namespace {

// Checks how submitted quads become draw calls: which are merged, which are dropped, and with what
// vertices, blending, scissor and framebuffer the rest reach the driver. The fixture gives a
// recording driver to a real Renderer and keeps a raw pointer to it, so a test submits quads and
// then reads back what arrived. Submitting may leave a quad queued, so the tests read the draws
// after flush(), endFrame() or a change of render target has sent the queue. Recordings outlive a
// frame, so loops that draw a frame per case and inspect the draws clear the list each time.
struct Scissor {
    int x, y, width, height;
    // Needed by EXPECT_EQ on std::optional<Scissor>, which compares the contained values when both
    // sides hold one; an empty optional equals only another empty one.
    bool operator==(const Scissor& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// A snapshot of one draw() call together with the framebuffer and scissor in force at that moment.
// Texture and program are unowned pointers, there to be compared by identity.
struct RecordedDraw {
    Texture* texture;
    engine::Program* program;
    std::vector<engine::ProgramUniform> uniforms;
    BlendFunc blend;
    // Four per quad, so the number of quads in a draw is the size divided by four.
    std::vector<ClipVertex> vertices;
    uint32_t framebuffer;
    std::optional<Scissor> scissor;
};

class RecordingDriver : public engine::RenderDriver {
public:
    void resetState() override {}
    // Stored as a Rect so that tests can compare it directly with the Rect they expect.
    void setViewport(int x, int y, int width, int height) override {
        viewport = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height));
    }
    void clear(const engine::Color4F&) override { ++clears; }
    void setScissor(int x, int y, int width, int height) override {
        scissor = Scissor{x, y, width, height};
    }
    // An empty optional stands for "no scissor", which keeps it distinct from a scissor of zero
    // size.
    void disableScissor() override { scissor.reset(); }
    // Answers with the name bound last, so a renderer that asks before switching to a target can
    // find its way back to the frame's own framebuffer.
    uint32_t getFramebuffer() override { return framebuffer; }
    void bindFramebuffer(uint32_t name) override { framebuffer = name; }
    size_t getMaxQuadsPerDraw() const override { return maxQuads; }
    // Copies the uniforms and vertices instead of keeping the command's pointers, so a record
    // stays valid whatever the renderer later does with its buffers. Uniforms may be null, which
    // is recorded as an empty list.
    void draw(const DrawCommand& command) override {
        draws.push_back(RecordedDraw{
            command.texture, command.program,
            command.uniforms ? *command.uniforms : std::vector<engine::ProgramUniform>{},
            command.blend,
            std::vector<ClipVertex>(command.vertices, command.vertices + command.quadCount * 4),
            framebuffer, scissor});
    }

    std::vector<RecordedDraw> draws;
    Rect viewport;
    std::optional<Scissor> scissor;
    // Not zero, so a renderer that went back to a fixed framebuffer 0 after a render target,
    // instead of to the one it found, would fail the checks for 7.
    uint32_t framebuffer = 7;
    // The largest batch the renderer may send at once; the full-buffer test derives its quad count
    // from it.
    size_t maxQuads = 1000;
    // Counts the clear at the start of a frame as well as explicit ones.
    int clears = 0;
};

class BatchTest : public ::testing::Test {
protected:
    // Opens a frame in which one design point is one pixel and the origin is at the viewport's
    // corner, so expected numbers can be read straight from the rectangles. Tests needing another
    // scale or offset call beginFrame() again.
    void SetUp() override {
        auto driver = std::make_unique<RecordingDriver>();
        // Taken before the move below, which leaves the local pointer null. The renderer owns the
        // driver from then on, so m_driver dangles once m_renderer is reset.
        m_driver = driver.get();
        m_renderer = std::make_unique<Renderer>(std::move(driver));
        m_renderer->beginFrame(Rect(0, 0, 200, 100), engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
        // Not opaque, so the quads keep the blend function they are given.
        const uint8_t pixel[4] = {128, 128, 128, 128};
        m_a = Texture::createWithRGBAData(1, 1, pixel, true);
        m_b = Texture::createWithRGBAData(1, 1, pixel, true);
    }
    // The log sink goes first because a test may have installed one that captures its own local
    // variables, which no longer exist here. The pool is drained last, so objects still waiting in
    // it outlive the renderer.
    void TearDown() override {
        engine::setLogSink({});
        m_renderer.reset();
        engine::AutoreleasePool::getInstance().drain();
    }

    // Submits a fixed 20 by 20 quad at (10, 10), so that tests vary just the texture, state or
    // blending. The quad lies inside every viewport used here, so it is not left out for being off
    // the screen.
    void submit(Texture* texture, engine::ProgramState* state = nullptr,
                BlendFunc blend = BlendFunc::alphaPremultiplied()) {
        m_renderer->submitQuad(quadFor(Rect(10, 10, 20, 20)), texture, state, blend);
    }

    RecordingDriver* m_driver = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    Texture* m_a = nullptr;
    Texture* m_b = nullptr;
};

TEST_F(BatchTest, QuadsSharingATextureGoOutInOneDrawCall) {
    for (int i = 0; i < 100; ++i) {
        submit(m_a);
    }
    m_renderer->endFrame();
    ASSERT_EQ(m_driver->draws.size(), 1u);
    // 100 quads of 4 corners each.
    EXPECT_EQ(m_driver->draws[0].vertices.size(), 400u);
    EXPECT_EQ(m_renderer->getDrawCallCount(), 1u);
}

TEST_F(BatchTest, EveryChangeOfTextureBlendOrProgramStateStartsADrawCall) {
    // Alternating textures is the worst case for merging: no quad can join the one before it, so
    // ten quads make ten draws.
    for (int i = 0; i < 10; ++i) {
        submit(i % 2 ? m_b : m_a);
    }
    m_renderer->flush();
    EXPECT_EQ(m_renderer->getDrawCallCount(), 10u);

    // The first quad uses the default blending and the next two share another, which gives two
    // more draws. The count runs on across flushes within a frame, hence 10 + 2 = 12, and the last
    // draw holds 2 * 4 = 8 vertices.
    submit(m_a);
    submit(m_a, nullptr, BlendFunc{BlendFunc::kOne, BlendFunc::kZero});
    submit(m_a, nullptr, BlendFunc{BlendFunc::kOne, BlendFunc::kZero});
    m_renderer->flush();
    EXPECT_EQ(m_renderer->getDrawCallCount(), 12u);
    EXPECT_EQ(m_driver->draws.back().vertices.size(), 8u);
}

TEST_F(BatchTest, AFullBufferIsSentAndBatchingGoesOn) {
    // With maxQuads at 1000 this is 2001 quads: two full draws of 4000 vertices and a last one of
    // 4.
    for (size_t i = 0; i < 2 * m_driver->maxQuads + 1; ++i) {
        submit(m_a);
    }
    m_renderer->flush();
    ASSERT_EQ(m_driver->draws.size(), 3u);
    EXPECT_EQ(m_driver->draws[0].vertices.size(), m_driver->maxQuads * 4);
    EXPECT_EQ(m_driver->draws[1].vertices.size(), m_driver->maxQuads * 4);
    EXPECT_EQ(m_driver->draws[2].vertices.size(), 4u);
}

TEST_F(BatchTest, FlushWithNothingQueuedDrawsNothing) {
    m_renderer->flush();
    m_renderer->endFrame();
    EXPECT_TRUE(m_driver->draws.empty());
}

TEST_F(BatchTest, QuadsAreTakenToClipSpaceByTheProjection) {
    m_renderer->submitQuad(quadFor(Rect(0, 0, 200, 100)), m_a, nullptr,
                           BlendFunc::alphaPremultiplied());
    // Framebuffer name, then width and height in pixels. The new viewport must reach the driver at
    // once, as the next line checks without a flush.
    m_renderer->pushRenderTarget(42, 50, 25);
    EXPECT_EQ(m_driver->viewport, Rect(0, 0, 50, 25));
    m_renderer->submitQuad(quadFor(Rect(0, 0, 25, 25)), m_a, nullptr,
                           BlendFunc::alphaPremultiplied());
    m_renderer->popRenderTarget();
    EXPECT_EQ(m_driver->viewport, Rect(0, 0, 200, 100));
    EXPECT_EQ(m_driver->framebuffer, 7u);

    // Nothing was flushed explicitly: entering the target sent the first quad and leaving it sent
    // the second.
    ASSERT_EQ(m_driver->draws.size(), 2u);
    const auto& frame = m_driver->draws[0];
    EXPECT_EQ(frame.framebuffer, 7u);
    EXPECT_FLOAT_EQ(frame.vertices[0].x, -1.f);
    EXPECT_FLOAT_EQ(frame.vertices[0].y, -1.f);
    // Corner 3 is the top-right one. A design x maps to 2 * x / width - 1, so 200 of 200 gives 1
    // and corner 0 at x = 0 gives -1.
    EXPECT_FLOAT_EQ(frame.vertices[3].x, 1.f);
    EXPECT_FLOAT_EQ(frame.vertices[3].y, 1.f);
    // The target has its own projection of 50 by 25: x = 25 gives 2 * 25 / 50 - 1 = 0. With the
    // frame's projection it would have been -0.75.
    const auto& target = m_driver->draws[1];
    EXPECT_EQ(target.framebuffer, 42u);
    EXPECT_FLOAT_EQ(target.vertices[3].x, 0.f);  // 25 of 50 wide
    EXPECT_FLOAT_EQ(target.vertices[3].y, 1.f);  // 25 of 25 high
}

TEST_F(BatchTest, ColoursArePremultipliedAndUntexturedQuadsUseTheWhiteTexture) {
    m_renderer->submitQuad(quadFor(Rect(0, 0, 1, 1), {255, 100, 0, 128}), nullptr, nullptr,
                           BlendFunc::alphaPremultiplied());
    m_renderer->flush();
    ASSERT_EQ(m_driver->draws.size(), 1u);
    EXPECT_EQ(m_driver->draws[0].texture, m_renderer->getWhiteTexture());
    const ClipVertex& v = m_driver->draws[0].vertices[0];
    // Each colour channel is scaled by alpha / 255: 255 stays at the alpha value, 128, and 100 *
    // 128 / 255 is about 50.2, stored as 50. Alpha itself is not scaled.
    EXPECT_EQ(v.r, 128);
    EXPECT_EQ(v.g, 50);
    EXPECT_EQ(v.b, 0);
    EXPECT_EQ(v.a, 128);
}

TEST_F(BatchTest, TexturesDrawnIntoByGLAreTurnedUpright) {
    // Must be set before the quad is submitted or sent for the flip to show in its vertices. Only
    // m_b is marked, so m_a serves as the control with the same coordinates.
    m_b->setRowsBottomUp(true);
    submit(m_a);
    submit(m_b);
    m_renderer->flush();
    ASSERT_EQ(m_driver->draws.size(), 2u);
    // Corner 0 is the bottom-left: the picture's bottom row, v = 1 as given, 0 when flipped.
    EXPECT_FLOAT_EQ(m_driver->draws[0].vertices[0].v, 1.f);
    EXPECT_FLOAT_EQ(m_driver->draws[1].vertices[0].v, 0.f);
}

TEST_F(BatchTest, ScissorsAreFramebufferPixelsCutByTheEnclosingOneAndSendWhatIsQueued) {
    // Design points are two pixels each, the design area 20 pixels in from the left.
    m_renderer->beginFrame(Rect(20, 10, 400, 200), engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
    submit(m_a);
    // In pixels this is 20 + 10 * 2 = 40 across and 10 + 10 * 2 = 30 up, 100 wide and 40 high. The
    // texture stays the same throughout, so any split between draws comes from the scissor alone.
    m_renderer->pushScissor(Rect(10, 10, 50, 20));
    submit(m_a);
    m_renderer->pushScissor(Rect(20, 0, 100, 25));
    submit(m_a);
    // Lies wholly outside the enclosing scissor, so the quad submitted under it is dropped: seven
    // submissions with one missing would be six, but here six submissions make five draws.
    m_renderer->pushScissor(Rect(150, 50, 10, 10));
    submit(m_a);
    m_renderer->popScissor();
    m_renderer->popScissor();
    submit(m_a);
    m_renderer->popScissor();
    submit(m_a);
    m_renderer->endFrame();

    const std::optional<Scissor> expected[] = {
        std::nullopt,
        Scissor{40, 30, 100, 40},
        Scissor{60, 30, 80, 30},  // (60, 10, 200, 50) cut by the one above
        // (320, 110, 0, 0), disjoint: nothing gets through, so nothing is sent
        Scissor{40, 30, 100, 40},
        std::nullopt,
    };
    ASSERT_EQ(m_driver->draws.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m_driver->draws[i].scissor, expected[i]) << "draw " << i;
    }
    EXPECT_FALSE(m_renderer->isScissorActive());
}

TEST_F(BatchTest, ARenderTargetStartsUncutAndGivesTheScissorBackWhenPopped) {
    std::vector<std::string> errors;
    // Captures a local by reference, so the sink must not be used after this test body ends;
    // TearDown() replaces it before anything else.
    engine::setLogSink(
        [&errors](const char*, engine::LogPriority priority, const std::string& line) {
            if (priority >= engine::LogPriority::Error) {
                errors.push_back(line);
            }
        });
    m_renderer->pushScissor(Rect(10, 10, 20, 20));
    m_renderer->pushRenderTarget(42, 50, 25);
    // The frame's scissor is set aside, not intersected: its pixels have no meaning in the
    // target's framebuffer.
    EXPECT_FALSE(m_renderer->isScissorActive());
    submit(m_a);
    m_renderer->pushScissor(Rect(0, 0, 15, 15));
    submit(m_b);
    m_renderer->popRenderTarget();  // leaves its own scissor pushed: dropped with a log line
    // The scissor active again is the frame's, not the one left over from the target; the third
    // draw below confirms its rectangle.
    EXPECT_TRUE(m_renderer->isScissorActive());
    submit(m_a);
    m_renderer->popScissor();
    m_renderer->popScissor();  // one too many: logged, nothing changes
    submit(m_b);
    m_renderer->endFrame();

    ASSERT_EQ(m_driver->draws.size(), 4u);
    EXPECT_EQ(m_driver->draws[0].scissor, std::nullopt);
    EXPECT_EQ(m_driver->draws[1].scissor, (Scissor{0, 0, 15, 15}));
    EXPECT_EQ(m_driver->draws[1].framebuffer, 42u);
    EXPECT_EQ(m_driver->draws[2].scissor, (Scissor{10, 10, 20, 20}));
    EXPECT_EQ(m_driver->draws[2].framebuffer, 7u);
    EXPECT_EQ(m_driver->draws[3].scissor, std::nullopt);
    // The order matters as well as the count: the unbalanced target is reported first, the surplus
    // popScissor() second.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("popped with a scissor still pushed"), std::string::npos);
    EXPECT_NE(errors[1].find("popScissor without a scissor"), std::string::npos);
}

}  // namespace

// Pixels drawn: each quad's screen area inside the viewport and scissor, summed over the frame.
TEST_F(BatchTest, PixelsDrawnAreTheQuadsAreasClippedToTheFrameAndScissor) {
    // One frame with a single quad; the scissor is in design points and left empty when none is
    // pushed, while the viewport and the pixel count are in pixels.
    struct Case {
        const char* name;
        Rect viewport;
        Rect quad;
        std::optional<Rect> scissor;
        uint64_t pixels;
    };
    // The counts come from the clipped sides: over the top-right corner 10 * 10, over the left
    // edge 5 * 20, letterboxed 40 * 40 as each point is two pixels wide and high, and under the
    // scissor 5 * 5.
    const Case cases[] = {
        {"inside", Rect(0, 0, 200, 100), Rect(10, 10, 20, 20), {}, 400},
        {"over the top-right corner", Rect(0, 0, 200, 100), Rect(190, 90, 20, 20), {}, 100},
        {"over the left edge", Rect(0, 0, 200, 100), Rect(-15, 10, 20, 20), {}, 100},
        {"off the screen", Rect(0, 0, 200, 100), Rect(300, 10, 20, 20), {}, 0},
        {"larger than the screen", Rect(0, 0, 200, 100), Rect(-50, -50, 400, 300), {}, 20000},
        {"letterboxed, twice the design size",
         Rect(0, 50, 400, 200),
         Rect(10, 10, 20, 20),
         {},
         1600},
        {"cut by a scissor", Rect(0, 0, 200, 100), Rect(10, 10, 20, 20), Rect(0, 0, 15, 15), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_renderer->beginFrame(c.viewport, engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
        if (c.scissor)
            m_renderer->pushScissor(*c.scissor);
        m_renderer->submitQuad(quadFor(c.quad), m_a, nullptr, BlendFunc::alphaPremultiplied());
        if (c.scissor)
            m_renderer->popScissor();
        m_renderer->endFrame();
        // Read after endFrame(), and each beginFrame() has to start the count afresh, or the cases
        // would add up.
        EXPECT_EQ(m_renderer->getPixelsDrawn(), c.pixels);
    }

    // A square turned 45 degrees about its centre, half outside the left edge: a diamond of
    // area 2 * 10^2 = 200, half of it inside; two such quads add up.
    m_renderer->beginFrame(Rect(0, 0, 200, 100), engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
    engine::Quad diamond = quadFor(Rect(0, 0, 1, 1));
    // Bottom, right, left, top: the outline runs 0, 1, 3, 2, as in an upright quad. Counting the
    // clipped bounding box instead of the true shape would give 10 * 20 = 200 for each quad, 400
    // in all.
    const engine::Point corners[4] = {{0, 40}, {10, 50}, {-10, 50}, {0, 60}};
    for (int i = 0; i < 4; ++i)
        diamond.corners[i].position = corners[i];
    m_renderer->submitQuad(diamond, m_a, nullptr, BlendFunc::alphaPremultiplied());
    m_renderer->submitQuad(diamond, m_a, nullptr, BlendFunc::alphaPremultiplied());
    m_renderer->endFrame();
    EXPECT_EQ(m_renderer->getPixelsDrawn(), 200u);
}

// What is left out or drawn without blending changes no pixel of the frame.
TEST_F(BatchTest, OpaqueQuadsDrawWithoutBlendingAndInvisibleOnesAreLeftOut) {
    const uint8_t white[4] = {255, 255, 255, 255};
    // All its pixels have alpha 255, which is what lets the renderer turn blending off; m_a, at
    // alpha 128, must keep it.
    Texture* opaque = Texture::createWithRGBAData(1, 1, white, true);
    const BlendFunc premultiplied = BlendFunc::alphaPremultiplied();
    const BlendFunc additive{BlendFunc::kOne, BlendFunc::kOne};
    const BlendFunc copy = BlendFunc::disable();
    struct Case {
        const char* name;
        Texture* texture;
        uint8_t alpha;
        BlendFunc blend;
        // The blending expected at the driver, or empty when the quad must not be sent at all.
        std::optional<BlendFunc> sent;
    };
    // With premultiplied colours, alpha 0 makes every channel 0, so both normal and additive
    // blending leave the frame as it was and the quad can go. A copy writes those zeros over what
    // was there, so it has to be sent.
    const Case cases[] = {
        {"opaque picture", opaque, 255, premultiplied, copy},
        {"colour layer", nullptr, 255, premultiplied, copy},
        {"opaque picture faded", opaque, 200, premultiplied, premultiplied},
        {"translucent picture", m_a, 255, premultiplied, premultiplied},
        {"opaque picture, other blending", opaque, 255, additive, additive},
        {"fully transparent", opaque, 0, premultiplied, std::nullopt},
        {"fully transparent, additive", m_a, 0, additive, std::nullopt},
        {"fully transparent copy still clears", opaque, 0, copy, copy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver->draws.clear();
        m_renderer->beginFrame(Rect(0, 0, 200, 100), engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
        m_renderer->submitQuad(quadFor(Rect(10, 10, 20, 20), {255, 255, 255, c.alpha}), c.texture,
                               nullptr, c.blend);
        m_renderer->endFrame();
        if (c.sent) {
            ASSERT_EQ(m_driver->draws.size(), 1u);
            EXPECT_EQ(m_driver->draws[0].blend, *c.sent);
        } else {
            EXPECT_TRUE(m_driver->draws.empty());
            EXPECT_EQ(m_renderer->getPixelsDrawn(), 0u);
        }
    }

    // Quads off the screen are left out and do not split the run of another texture.
    m_driver->draws.clear();
    m_renderer->beginFrame(Rect(0, 0, 200, 100), engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
    // Were the off-screen quad of m_b queued, it would split these two into separate draws; left
    // out, they merge into one of 2 * 4 = 8 vertices.
    submit(m_a);
    m_renderer->submitQuad(quadFor(Rect(500, 10, 20, 20)), m_b, nullptr, premultiplied);
    submit(m_a);
    m_renderer->endFrame();
    ASSERT_EQ(m_driver->draws.size(), 1u);
    EXPECT_EQ(m_driver->draws[0].vertices.size(), 8u);
}

// A quad drawn with blending off over the whole viewport replaces every pixel: what was queued
// for that framebuffer before it is not sent, nor counted.
TEST_F(BatchTest, QuadsUnderALaterOpaquePictureOverTheWholeViewportAreNotSent) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Texture* opaque = Texture::createWithRGBAData(1, 1, white, true);
    // Letterboxed, two pixels a point: the picture covers the viewport, not the bars.
    m_renderer->beginFrame(Rect(20, 10, 400, 200), engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
    submit(m_a);
    m_renderer->pushScissor(Rect(0, 0, 50, 50));
    // Queued under a scissor that is popped again before the covering picture arrives, so being
    // cut does not save a quad from being hidden.
    submit(m_b);
    m_renderer->popScissor();
    for (int i = 0; i < 3; ++i) {
        submit(opaque);  // the start of a run of the covering picture's own texture
    }
    // In pixels this runs from 0 to 440 across and from -10 to 230 up, which contains the
    // viewport's 20 to 420 by 10 to 210.
    m_renderer->submitQuad(quadFor(Rect(-10, -10, 220, 120)), opaque, nullptr,
                           BlendFunc::alphaPremultiplied());
    submit(m_a);
    m_renderer->endFrame();

    ASSERT_EQ(m_driver->draws.size(), 2u);
    EXPECT_EQ(m_driver->draws[0].texture, opaque);
    // Just the covering quad: the three small ones before it share its texture and blending and
    // could have been in the same batch, yet they are dropped from its front.
    EXPECT_EQ(m_driver->draws[0].vertices.size(), 4u);
    EXPECT_EQ(m_driver->draws[0].blend, BlendFunc::disable());
    EXPECT_EQ(m_driver->draws[0].scissor, std::nullopt);
    EXPECT_EQ(m_driver->draws[1].texture, m_a);
    EXPECT_EQ(m_renderer->getDrawCallCount(), 2u);
    // The covering picture counts for the viewport's area without its overhang; the later quad of
    // 20 by 20 points adds 40 by 40 pixels.
    EXPECT_EQ(m_renderer->getPixelsDrawn(), 400u * 200u + 40u * 40u);
}

TEST_F(BatchTest, OnlyAnUncutOpaqueQuadOverEveryPixelHidesWhatIsBelow) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Texture* opaque = Texture::createWithRGBAData(1, 1, white, true);
    const BlendFunc premultiplied = BlendFunc::alphaPremultiplied();
    // Each frame drawn whole: one drawn through its damage after the one before would leave out
    // the parts an opaque quad hides, whichever case it is.
    m_renderer->setFullRedraw(true);
    struct Case {
        const char* name;
        Rect rect;
        Texture* texture;
        uint8_t alpha;
        BlendFunc blend;
        std::optional<Rect> scissor;
        // True when the quad below must vanish, leaving one draw instead of two.
        bool hides;
    };
    // One design point is one pixel; the quad below sits at (150, 10).
    const Case cases[] = {
        {"opaque picture", Rect(0, 0, 200, 100), opaque, 255, premultiplied, {}, true},
        {"colour layer at full opacity",
         Rect(0, 0, 200, 100),
         nullptr,
         255,
         premultiplied,
         {},
         true},
        {"translucent picture copied",
         Rect(0, 0, 200, 100),
         m_a,
         128,
         BlendFunc::disable(),
         {},
         true},
        {"an edge a fifth of a pixel in",
         Rect(0.2f, 0, 199.8f, 100),
         opaque,
         255,
         premultiplied,
         {},
         true},
        {"an edge past a pixel's centre",
         Rect(0.6f, 0, 199.4f, 100),
         opaque,
         255,
         premultiplied,
         {},
         false},
        {"one row short", Rect(0, 0, 200, 99), opaque, 255, premultiplied, {}, false},
        {"translucent picture", Rect(0, 0, 200, 100), m_a, 255, premultiplied, {}, false},
        {"opaque picture faded", Rect(0, 0, 200, 100), opaque, 254, premultiplied, {}, false},
        {"opaque picture added",
         Rect(0, 0, 200, 100),
         opaque,
         255,
         BlendFunc{BlendFunc::kOne, BlendFunc::kOne},
         {},
         false},
        {"cut by a scissor", Rect(0, 0, 200, 100), opaque, 255, premultiplied, Rect(0, 0, 100, 100),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver->draws.clear();
        m_renderer->beginFrame(Rect(0, 0, 200, 100), engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
        m_renderer->submitQuad(quadFor(Rect(150, 10, 20, 20)), m_b, nullptr, premultiplied);
        if (c.scissor)
            m_renderer->pushScissor(*c.scissor);
        m_renderer->submitQuad(quadFor(c.rect, {255, 255, 255, c.alpha}), c.texture, nullptr,
                               c.blend);
        if (c.scissor)
            m_renderer->popScissor();
        m_renderer->endFrame();
        ASSERT_EQ(m_driver->draws.size(), c.hides ? 1u : 2u);
        // With the count alone, dropping the wrong quad would pass; this makes sure that the
        // survivor is the covering one.
        EXPECT_EQ(m_driver->draws[0].texture == m_b, !c.hides);
    }

    // A diamond whose bounds cover the screen leaves its corners uncovered.
    m_driver->draws.clear();
    m_renderer->beginFrame(Rect(0, 0, 200, 100), engine::Size(200, 100), {0.f, 0.f, 0.f, 1.f});
    m_renderer->submitQuad(quadFor(Rect(0, 0, 10, 10)), m_b, nullptr, premultiplied);
    engine::Quad diamond = quadFor(Rect(0, 0, 1, 1));
    const engine::Point corners[4] = {{100, -100}, {300, 50}, {-100, 50}, {100, 200}};
    for (int i = 0; i < 4; ++i)
        diamond.corners[i].position = corners[i];
    m_renderer->submitQuad(diamond, opaque, nullptr, premultiplied);
    m_renderer->endFrame();
    EXPECT_EQ(m_driver->draws.size(), 2u);
}

// What was queued goes out before drawing moves to another framebuffer, so a picture sampling
// a target shows it as it was, and the target's drawing is there before it is sampled; a quad
// hiding everything in one framebuffer hides nothing of another.
TEST_F(BatchTest, DrawsIntoRenderTargetsAreSentInOrderAndHideOnlyWithinTheirFramebuffer) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Texture* opaque = Texture::createWithRGBAData(1, 1, white, true);
    Texture* target = Texture::createWithRGBAData(1, 1, white, true);
    const BlendFunc premultiplied = BlendFunc::alphaPremultiplied();
    // Sent when the target is pushed, so the full-screen quad submitted later into the same
    // framebuffer can no longer remove it.
    submit(target);  // the target's picture before it is drawn into
    m_renderer->pushRenderTarget(42, 50, 25);
    submit(m_a);
    // Covers the target's 50 by 25 pixels, so m_a queued just before it in framebuffer 42 is
    // dropped.
    m_renderer->submitQuad(quadFor(Rect(0, 0, 50, 25)), opaque, nullptr, premultiplied);
    submit(m_b);
    m_renderer->popRenderTarget();
    submit(target);  // after the drawing
    // Without a texture and at full opacity this is an opaque white quad over the whole frame. It
    // removes the target's quad queued since the pop, but nothing sent earlier or into framebuffer
    // 42.
    m_renderer->submitQuad(quadFor(Rect(0, 0, 200, 100)), nullptr, nullptr, premultiplied);
    submit(target);
    m_renderer->endFrame();

    struct Expected {
        Texture* texture;
        uint32_t framebuffer;
    };
    // Seven quads were submitted and two hidden, one in each framebuffer. The textures differ
    // between neighbours, so none of the five left can merge.
    const Expected expected[] = {
        {target, 7}, {opaque, 42}, {m_b, 42}, {m_renderer->getWhiteTexture(), 7}, {target, 7}};
    ASSERT_EQ(m_driver->draws.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_driver->draws[i].texture, expected[i].texture);
        EXPECT_EQ(m_driver->draws[i].framebuffer, expected[i].framebuffer);
    }
    EXPECT_EQ(m_renderer->getDrawCallCount(), std::size(expected));
}

// flush() sends what is queued (a screenshot reads it next); a clear replaces every pixel, so
// what was queued before it is dropped.
TEST_F(BatchTest, FlushSendsWhatIsQueuedAndAClearDropsIt) {
    m_renderer->pushScissor(Rect(0, 0, 50, 50));
    submit(m_a);
    m_renderer->flush();
    ASSERT_EQ(m_driver->draws.size(), 1u);
    // flush() leaves the scissor set on the driver, so what follows it directly on the driver sees
    // the renderer's current state.
    EXPECT_EQ(m_driver->scissor, (Scissor{0, 0, 50, 50}));
    m_renderer->popScissor();
    // Nothing is queued here, but the flush must still bring the driver up to date with the popped
    // scissor.
    m_renderer->flush();
    EXPECT_EQ(m_driver->scissor, std::nullopt);

    submit(m_b);
    m_renderer->clear({0.f, 0.f, 0.f, 1.f});
    submit(m_a);
    m_renderer->endFrame();
    ASSERT_EQ(m_driver->draws.size(), 2u);
    EXPECT_EQ(m_driver->draws[1].texture, m_a);
    EXPECT_EQ(m_driver->clears, 2);  // the frame's and this one
    // The draw sent by the first flush and the one after the clear; the dropped quad of m_b is not
    // counted.
    EXPECT_EQ(m_renderer->getDrawCallCount(), 2u);
}
