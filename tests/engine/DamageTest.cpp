// Frames drawn only where they changed, on the headless context, compared pixel for pixel with
// the same frame drawn whole. The design size (120 x 80) is not the frame's (96 x 64), so edges
// fall between pixels.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Animate.h"
#include "engine/action/MoveBy.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/GLRenderDriver.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/ScrollView.h"
#include "support/GLContext.h"

using namespace engine;

namespace {

// Changes a scene, lets the renderer redraw only the damaged part and compares the bytes with a
// full redraw. Stage hands a case the nodes it may change; build() makes them and runs the scene,
// the Director's main loop draws, and wholeFrame() redraws for comparison. SwapChainDriver stands
// in for a window with several buffers, so that old buffers must catch up on damage they missed.
// The splitting of a box around holes is checked by itself, without GL. The renderer's figures
// describe its latest frame, so they are read before wholeFrame() draws another.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Durations below are written as multiples of this step, so they span whole frames.
constexpr float kStep = 1.f / 60.f;
// A pass over a box of a 96 x 64 frame weighs what a pass over a full screen's box does.
constexpr int64_t kPassCost = 4;

// A w x h picture whose colour and alpha vary across it, so blending and filtering show.
std::vector<uint8_t> gradientPixels(int w, int h, uint8_t tint) {
    // Alpha climbs by 8 a column from 120 and wraps in a byte: column 16 has 248, column 17 has 0,
    // column 19 has 16. Pictures wider than 17 therefore also have a sharp edge in alpha.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(x * 255 / w), tint,
                           static_cast<uint8_t>(y * 255 / h), static_cast<uint8_t>(120 + x * 8)});
        }
    }
    return pixels;
}

Texture* gradient(int w, int h, uint8_t tint) {
    const std::vector<uint8_t> pixels = gradientPixels(w, h, tint);
    return Texture::createWithRGBAData(w, h, pixels.data(), false);
}

// A 40 x 32 picture opaque but for a half-transparent border 5 texels wide: what is under its
// middle is hidden.
Texture* opaqueMiddle() {
    std::vector<uint8_t> pixels = gradientPixels(40, 32, 70);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Leaves columns 5 to 34 and rows 5 to 26 opaque, a middle of 30 x 22 texels.
            const bool border = x < 5 || x >= 35 || y < 5 || y >= 27;
            pixels[(static_cast<size_t>(y) * 40 + static_cast<size_t>(x)) * 4 + 3] =
                border ? 128 : 255;
        }
    }
    return Texture::createWithRGBAData(40, 32, pixels.data(), false);
}

// What a case changes, and what it may reach.
struct Stage {
    // Plain pointers that own nothing: the running scene keeps its nodes alive, and they are good
    // until the director is reset.
    Scene* scene = nullptr;
    Sprite* a = nullptr;  // over c until the z-order swaps
    Sprite* c = nullptr;
    Node* holder = nullptr;  // a and c
    Node* parent = nullptr;  // b's
    Sprite* b = nullptr;
    Sprite* animated = nullptr;
    // 16 x 8, two 8 x 8 pictures side by side; the sprite starts on the left one.
    Texture* animatedTexture = nullptr;
    Label* label = nullptr;
    RenderTexture* target = nullptr;
    // Not in the scene. build() retains it, and the test that called build() must release it.
    Sprite* brush = nullptr;
    ScrollView* scroll = nullptr;
    // Its pixels are replaced in place while the sprite showing it stays untouched.
    Texture* replaceable = nullptr;
    Sprite* cover = nullptr;  // over a and c, opaque in its middle
};

// A window's chain of buffers on the headless context: framebuffer 0 is whichever buffer is the
// back one now, and a swap moves on to the next, so a frame finds the pixels of the frame drawn
// as many frames ago as the chain is long, as a window's buffer age tells.
class SwapChainDriver : public GLRenderDriver {
public:
    // Each buffer is a texture with a framebuffer on it. The -1 marks a buffer not drawn yet,
    // whose pixels are unknown.
    SwapChainDriver(int buffers, int width, int height) : m_width(width), m_height(height) {
        for (int i = 0; i < buffers; ++i) {
            const uint32_t texture = createTexture(width, height, nullptr, TextureFilter::Nearest);
            m_textures.push_back(texture);
            m_buffers.push_back(createFramebuffer(texture));
            m_drawnAt.push_back(-1);
        }
    }
    ~SwapChainDriver() override {
        // The base method is named outright: the override would turn 0 into the back buffer, which
        // is about to be deleted.
        GLRenderDriver::bindFramebuffer(0);
        for (size_t i = 0; i < m_buffers.size(); ++i) {
            deleteFramebuffer(m_buffers[i]);
            deleteTexture(m_textures[i]);
        }
    }
    // Reports the back buffer as 0, so code that saves the binding and puts it back later reaches
    // whichever buffer is the back one then, not the one that was.
    uint32_t getFramebuffer() override {
        const uint32_t bound = GLRenderDriver::getFramebuffer();
        return bound == m_buffers[m_back] ? 0 : bound;
    }
    void bindFramebuffer(uint32_t framebuffer) override {
        GLRenderDriver::bindFramebuffer(framebuffer == 0 ? m_buffers[m_back] : framebuffer);
    }
    // The back buffer's age as EGL counts it: 0 for one never drawn, else the frames since.
    int backBufferAge() const { return m_drawnAt[m_back] < 0 ? 0 : m_swaps - m_drawnAt[m_back]; }
    // Stamps the back buffer with this swap's number, then moves on. With two buffers, the first
    // swap stamps buffer 0 with 0 and the second stamps buffer 1 with 1. Buffer 0 is then the back
    // one again with m_swaps at 2, so its age is 2 - 0 = 2. The GL binding does not move here; the
    // next bindFramebuffer(0) does that.
    void swap() {
        m_drawnAt[m_back] = m_swaps++;
        m_back = (m_back + 1) % m_buffers.size();
    }
    // The buffer shown: the one drawn last.
    std::vector<uint8_t> shown() {
        // The size is added before 1 is taken away, because m_back is unsigned and may be 0: with
        // three buffers, (0 + 3 - 1) % 3 = 2.
        const size_t front = (m_back + m_buffers.size() - 1) % m_buffers.size();
        return readPixels(m_buffers[front], 0, 0, m_width, m_height);
    }

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_textures;
    std::vector<uint32_t> m_buffers;
    // The swap number at which each buffer was last shown, or -1.
    std::vector<int> m_drawnAt;
    size_t m_back = 0;
    int m_swaps = 0;
};

// Adds a view and the director to the GL fixture. Time moves only when a test calls mainLoop(), so
// each frame can be reproduced.
class DamageTest : public testsupport::GLContextTest {
protected:
    DamageTest() : GLContextTest(96, 64) {}
    void SetUp() override {
        GLContextTest::SetUp();
        // The base may have made no context; then there is no renderer to set up, and TearDown()
        // leaves the director alone too.
        if (!m_context) {
            return;
        }
        m_view = View::create("damage", Size(96.f, 64.f));
        // Both sides scale by 0.8 (96 / 120 and 64 / 80), so the design fills the frame without
        // bars. A sprite at x = 24.3 is centred on pixel 19.44.
        m_view->setDesignResolutionSize(120.f, 80.f, ResolutionPolicy::ShowAll);
        director()->setOpenGLView(m_view.get());
        m_renderer->setPassCost(kPassCost);
    }
    void TearDown() override {
        if (m_context) {
            // The scenes go before their view and before the base fixture tears down, in the
            // reverse of SetUp().
            director()->reset();
            director()->setOpenGLView(nullptr);
        }
        GLContextTest::TearDown();
    }
    static Director* director() { return Director::getInstance(); }

    // Builds the scene that the cases share and makes it the running one. Positions are in design
    // units, many of them fractional, so that edges need filtering. The caller owes one release()
    // of the brush.
    Stage build() {
        Stage s;
        s.scene = Scene::create();
        s.scene->addChild(LayerColor::create(Color4B{30, 60, 90, 255}));
        s.holder = Node::create();
        s.scene->addChild(s.holder);
        s.a = Sprite::createWithTexture(gradient(20, 12, 40));
        s.a->setPosition(24.3f, 20.6f);
        s.holder->addChild(s.a, 1);
        s.c = Sprite::createWithTexture(gradient(14, 14, 200));
        s.c->setPosition(30.f, 24.f);
        // With z 2 against 1, c is drawn after a and over it. They overlap: a spans x 14.3 to 34.3
        // and c spans 23 to 37, so a change to either must redraw part of the other. The z-order
        // case puts c at 0, beneath a.
        s.holder->addChild(s.c, 2);
        s.parent = Node::create();
        s.parent->setPosition(80.f, 55.f);
        s.scene->addChild(s.parent);
        s.b = Sprite::createWithTexture(gradient(10, 16, 90));
        // Turned, so that its bounds on the frame are larger than the picture itself.
        s.b->setRotation(15.f);
        s.parent->addChild(s.b);
        s.animatedTexture = gradient(16, 8, 150);
        s.animated = Sprite::createWithTexture(s.animatedTexture, Rect(0.f, 0.f, 8.f, 8.f));
        s.animated->setPosition(100.f, 20.f);
        s.scene->addChild(s.animated);
        s.label = Label::create("Ab", kFont, 14.f);
        s.label->setPosition(60.f, 12.f);
        s.scene->addChild(s.label);
        s.target = RenderTexture::create(16, 16);
        s.target->setPosition(100.f, 60.f);
        s.scene->addChild(s.target);
        s.brush = Sprite::createWithTexture(gradient(6, 6, 250));
        s.brush->setPosition(8.f, 8.f);
        // No parent holds the brush, so without this reference it would not outlast the
        // autorelease pool.
        s.brush->retain();
        s.scroll = ScrollView::create(Size(30.f, 20.f));
        s.scroll->setPosition(5.f, 50.f);
        Sprite* inside = Sprite::createWithTexture(gradient(40, 30, 20));
        // Anchored at its lower left corner, the 40 x 30 picture is larger than the 30 x 20 view,
        // so scrolling brings hidden parts of it into sight.
        inside->setAnchorPoint(Point(0.f, 0.f));
        s.scroll->getContainer()->addChild(inside);
        s.scene->addChild(s.scroll);
        s.replaceable = gradient(12, 12, 60);
        Sprite* shown = Sprite::createWithTexture(s.replaceable);
        shown->setPosition(60.f, 40.f);
        s.scene->addChild(shown);
        s.cover = Sprite::createWithTexture(opaqueMiddle());
        s.cover->setPosition(40.3f, 30.6f);
        // The opaque middle becomes 24.9 x 18.26 units around (40.3, 30.6), that is x 27.85 to
        // 52.75 and y 21.47 to 39.73. It hides part of c, which reaches to x = 37 and y = 31.
        s.cover->setScale(0.83f);
        s.scene->addChild(s.cover, 5);
        director()->runWithScene(s.scene);
        return s;
    }

    std::vector<uint8_t> frame() { return m_context->readPixels(); }
    // The frame drawn again whole, as a full redraw draws it.
    std::vector<uint8_t> wholeFrame() {
        // Calls drawScene() and not mainLoop(), so no time passes: actions and schedules stay put
        // and both pictures show the same moment. The flag is cleared again so that later frames
        // are drawn by damage.
        m_renderer->setFullRedraw(true);
        director()->drawScene();
        m_renderer->setFullRedraw(false);
        return frame();
    }
    // Counts a pixel once however many of its channels differ, and compares exactly, with no
    // tolerance. Bytes past the end of the shorter buffer are not looked at.
    static size_t differingPixels(const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) {
        size_t count = 0;
        for (size_t i = 0; i + 3 < x.size() && i + 3 < y.size(); i += 4) {
            count += (x[i] != y[i] || x[i + 1] != y[i + 1] || x[i + 2] != y[i + 2] ||
                      x[i + 3] != y[i + 3])
                         ? 1
                         : 0;
        }
        return count;
    }

    RefPtr<View> m_view;
};

// Each case starts from a fresh stage, draws it, applies one change and draws one more frame. That
// frame must equal a full redraw, and a local change must have touched less than the whole frame.
TEST_F(DamageTest, ADamagedFrameIsTheFullRedrawPixelForPixel) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> change;
        // Drawn again inside less than the whole frame.
        bool local;
    };
    const Case cases[] = {
        {"sprite moved", [](Stage& s) { s.a->setPosition(27.9f, 19.2f); }, true},
        {"sprite rotated", [](Stage& s) { s.a->setRotation(33.f); }, true},
        {"sprite scaled", [](Stage& s) { s.a->setScale(1.45f); }, true},
        {"sprite faded", [](Stage& s) { s.a->setOpacity(90); }, true},
        {"sprite hidden", [](Stage& s) { s.c->setVisible(false); }, true},
        {"sprite removed", [](Stage& s) { s.c->removeFromParent(); }, true},
        {"sprite re-parented",
         [](Stage& s) {
             // Leaving the parent drops the parent's reference. This one keeps the sprite alive
             // until the holder takes it.
             RefPtr<Sprite> hold(s.b);
             s.b->removeFromParent();
             // The sprite's own position stays (0, 0), but the holder is at the origin and the old
             // parent at (80, 55). The sprite jumps, so both the old place and the new one are
             // damaged.
             s.holder->addChild(s.b);
         },
         true},
        {"parent moved", [](Stage& s) { s.parent->setPosition(70.5f, 50.f); }, true},
        {"sprite moved under an opaque one", [](Stage& s) { s.c->setPosition(35.2f, 29.9f); },
         true},
        {"opaque sprite moved", [](Stage& s) { s.cover->setPosition(41.1f, 23.8f); }, true},
        {"opaque sprite faded", [](Stage& s) { s.cover->setOpacity(200); }, true},
        {"opaque sprite turned", [](Stage& s) { s.cover->setRotation(27.f); }, true},
        {"sprite moved under a turned opaque one",
         [](Stage& s) {
             // A turned opaque part no longer fills its upright bounds. Treating those bounds as
             // opaque would leave out pieces of c that show at the corners.
             s.cover->setRotation(-61.f);
             s.cover->setScale(1.1f, 0.9f);
             s.c->setPosition(36.7f, 28.1f);
         },
         true},
        {"a row of opaque sprites shown over the others",
         [](Stage& s) {
             // Scales 0.55, 0.65 and 0.75 at x = 18.4, 42.4 and 66.4, so a damaged area may meet
             // several opaque parts at once. At z 4 they lie under the cover and over the rest.
             for (int i = 0; i < 3; ++i) {
                 Sprite* tile = Sprite::createWithTexture(opaqueMiddle());
                 tile->setScale(0.55f + 0.1f * static_cast<float>(i));
                 tile->setPosition(18.4f + 24.f * static_cast<float>(i), 27.7f);
                 s.scene->addChild(tile, 4);
             }
         },
         true},
        {"z-order swapped", [](Stage& s) { s.c->setLocalZOrder(0); }, true},
        {"frame animation",
         [](Stage& s) {
             // The first picture is the right half, not the left one already shown, so the very
             // first step changes pixels.
             Animation* animation = Animation::create(
                 {SpriteFrame::createWithTexture(s.animatedTexture, Rect(8.f, 0.f, 8.f, 8.f)),
                  SpriteFrame::createWithTexture(s.animatedTexture, Rect(0.f, 0.f, 8.f, 8.f))},
                 10 * kStep);
             s.animated->runAction(Animate::create(animation));
         },
         true},
        {"label text changed", [](Stage& s) { s.label->setString("Aw"); }, true},
        {"render target painted",
         [](Stage& s) {
             // Only the target's pixels change. Its node keeps its place and size, so damage
             // cannot be found from the transform alone.
             s.target->begin();
             s.target->drawNode(s.brush);
             s.target->end();
         },
         true},
        {"texture pixels replaced",
         [](Stage& s) {
             // The same texture gets a new tint, 230 for 60, while the sprite that shows it is not
             // touched.
             RefPtr<Image> image(Image::createWithRGBAData(12, 12, gradientPixels(12, 12, 230)));
             ASSERT_TRUE(s.replaceable->restorePixels(image.get()));
         },
         true},
        {"scrolled", [](Stage& s) { s.scroll->setContentOffset(Point(-6.5f, -3.f)); }, true},
        {"dialog over everything",
         [](Stage& s) {
             LayerColor* shade = LayerColor::create(Color4B{0, 0, 0, 128});
             Sprite* box = Sprite::createWithTexture(gradient(30, 20, 10));
             box->setPosition(60.f, 40.f);
             shade->addChild(box);
             s.scene->addChild(shade, 100);
         },
         false},
        {"scene fade",
         [this](Stage&) {
             // The fade takes 30 frames. Ten run here and one more in the loop below, so the
             // pictures are compared in the middle of it.
             Scene* next = Scene::create();
             next->addChild(LayerColor::create(Color4B{200, 100, 0, 255}));
             director()->pushScene(TransitionFade::create(0.5f, next, Color3B::white()));
             for (int i = 0; i < 10; ++i) {
                 director()->mainLoop(kStep);
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        Stage s = build();
        // The first frame is drawn whole. The second lets the stage settle, so what follows is due
        // to the change alone.
        director()->mainLoop(kStep);
        director()->mainLoop(kStep);
        const std::vector<uint8_t> before = frame();
        c.change(s);
        director()->mainLoop(kStep);
        const std::vector<uint8_t> damaged = frame();
        // Read now, since the full redraw below is a frame of its own and would replace the
        // figure.
        const uint64_t damagedPixels = m_renderer->getLastDamagedPixels();
        EXPECT_FALSE(m_renderer->wasLastFrameSkipped());
        // Guards the case itself: a change that left the frame as it was would make the comparison
        // below prove nothing.
        EXPECT_GT(differingPixels(before, damaged), 0u) << "the change does not show";
        EXPECT_EQ(differingPixels(damaged, wholeFrame()), 0u);
        if (c.local) {
            EXPECT_GT(damagedPixels, 0u);
            EXPECT_LT(damagedPixels, 96u * 64u);
        }
        // Pairs with the retain() in build(), which runs once for each case.
        s.brush->release();
    }
}

// The pieces a box is drawn in around opaque parts over it: together exactly its pixels outside
// every hole, each once.
TEST(BoxMinusHolesTest, PiecesCoverTheBoxOutsideTheHolesOnce) {
    // Given as x, y, width, height: columns 3 to 22 and rows 2 to 15.
    const PixelBox box{3, 2, 20, 14};
    // No hole, a hole over everything, one inside, one apart, two across corners, a grid,
    // overlapping holes and strips along the edges. The grid cuts the box into five bands of rows:
    // three full ones of a single piece and two of four pieces around three holes, 3 + 2 * 4 = 11.
    const std::vector<std::vector<PixelBox>> cases = {
        {},
        {{0, 0, 40, 40}},
        {{8, 6, 5, 4}},
        {{50, 50, 4, 4}},
        {{1, 1, 6, 6}, {20, 12, 9, 9}},
        {{5, 4, 3, 3}, {10, 4, 3, 3}, {15, 4, 3, 3}, {5, 9, 3, 3}, {10, 9, 3, 3}, {15, 9, 3, 3}},
        {{6, 5, 8, 6}, {10, 3, 8, 6}, {7, 7, 2, 2}},
        {{3, 2, 20, 3}, {3, 13, 20, 3}, {3, 2, 2, 14}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const std::vector<PixelBox> pieces = boxMinusHoles(box, cases[c]);
        // The scan reaches past the box on each side, so a piece that sticks out is caught as
        // well.
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                const PixelBox pixel{x, y, 1, 1};
                bool inHole = false;
                for (const PixelBox& hole : cases[c]) {
                    inHole = inHole || hole.intersects(pixel);
                }
                // The count must be exactly 1 outside the holes. With 0 a gap would keep old
                // pixels, and with 2 translucent drawing would be blended twice.
                int covering = 0;
                for (const PixelBox& piece : pieces) {
                    covering += piece.intersects(pixel) ? 1 : 0;
                }
                EXPECT_EQ(covering, box.intersects(pixel) && !inHole ? 1 : 0)
                    << "pixel " << x << "," << y;
            }
        }
    }
    // A grid of holes costs a piece a gap, not a piece a pixel row.
    EXPECT_EQ(boxMinusHoles(box, cases[5]).size(), 11u);
}

TEST_F(DamageTest, AFrameThatChangedNothingDrawsNothing) {
    Stage s = build();
    director()->mainLoop(kStep);
    EXPECT_FALSE(m_renderer->wasLastFrameSkipped()) << "the first frame is drawn whole";
    const std::vector<uint8_t> first = frame();
    for (int i = 0; i < 3; ++i) {
        director()->mainLoop(kStep);
        EXPECT_TRUE(m_renderer->wasLastFrameSkipped());
        // Skipped means that no draw call was made, not just that few pixels were touched.
        EXPECT_EQ(m_renderer->getDrawCallCount(), 0u);
        EXPECT_EQ(m_renderer->getLastDamagedPixels(), 0u);
    }
    EXPECT_EQ(differingPixels(first, frame()), 0u);
    // A change that puts back what was there before the frame is no damage either.
    s.a->setPosition(40.f, 40.f);
    // The same values as in build(), so the sprite ends where it was last drawn. Damage must come
    // from comparing with that frame, not from the mere fact that a setter was called.
    s.a->setPosition(24.3f, 20.6f);
    director()->mainLoop(kStep);
    EXPECT_TRUE(m_renderer->wasLastFrameSkipped());
    // What the renderer cannot see changed draws the next frame whole.
    m_renderer->invalidate();
    director()->mainLoop(kStep);
    EXPECT_EQ(m_renderer->getLastDamagedPixels(), 96u * 64u);
    s.brush->release();
}

TEST_F(DamageTest, SkippedFramesStillRunSchedulesAndActions) {
    Stage s = build();
    // Nothing drawn moves: every frame is skipped while time goes on.
    Node* unseen = Node::create();
    s.scene->addChild(unseen);
    unseen->runAction(MoveBy::create(10 * kStep, Point(10.f, 0.f)));
    int ticks = 0;
    unseen->schedule([&ticks](float) { ++ticks; }, "tick");
    // The first frame is drawn whole and stays out of the skipped count, but it does tick: 1 + 10
    // = 11 ticks. Those 11 frames also outlast the move of 10 steps, which therefore ends at x =
    // 10.
    director()->mainLoop(kStep);
    int skipped = 0;
    for (int i = 0; i < 10; ++i) {
        director()->mainLoop(kStep);
        skipped += m_renderer->wasLastFrameSkipped() ? 1 : 0;
    }
    EXPECT_EQ(skipped, 10);
    EXPECT_EQ(ticks, 11);
    EXPECT_NEAR(unseen->getPosition().x, 10.f, 1e-3f);
    s.brush->release();
}

TEST_F(DamageTest, AWindowBufferOfAnyAgeGetsTheFullRedrawsPixels) {
    // Frame by frame changes, some frames changing nothing: a buffer two or three frames old
    // misses the damage of every frame since, which must be drawn again as well.
    const std::function<void(Stage&)> changes[] = {
        [](Stage&) {},
        [](Stage& s) { s.a->setPosition(40.f, 30.f); },
        [](Stage&) {},
        [](Stage& s) { s.c->setVisible(false); },
        [](Stage& s) { s.label->setString("Aw"); },
        [](Stage& s) { s.b->setRotation(60.f); },
        [](Stage&) {},
        [](Stage&) {},
        [](Stage& s) { s.a->setPosition(24.3f, 20.6f); },
        [](Stage& s) { s.scroll->setContentOffset(Point(-6.5f, -3.f)); },
        [](Stage& s) { s.c->setVisible(true); },
        [](Stage& s) { s.parent->setPosition(70.5f, 50.f); },
    };
    for (int buffers = 1; buffers <= 3; ++buffers) {
        SCOPED_TRACE("buffers in the chain: " + std::to_string(buffers));
        // Every frame drawn whole first, then drawn by age; the chain shows the same pictures.
        std::vector<std::vector<uint8_t>> whole;
        // Pass 0 draws each frame whole and records it. Pass 1 goes through the same changes by
        // damage and buffer age and compares frame by frame.
        for (int pass = 0; pass < 2; ++pass) {
            director()->reset();
            auto chain = std::make_unique<SwapChainDriver>(buffers, 96, 64);
            SwapChainDriver* driver = chain.get();
            // The director lets go of the old renderer before the assignment below destroys it.
            // The scenes were already left by the reset above.
            director()->setRenderer(nullptr);
            m_renderer = std::make_unique<Renderer>(std::move(chain));
            // The cost set in SetUp() went with the old renderer.
            m_renderer->setPassCost(kPassCost);
            director()->setRenderer(m_renderer.get());
            Stage s = build();
            m_renderer->setFullRedraw(pass == 0);
            for (size_t i = 0; i < std::size(changes); ++i) {
                SCOPED_TRACE("frame " + std::to_string(i));
                changes[i](s);
                // Read before the frame, because swap() stamps the buffer and moves on to another.
                const int age = driver->backBufferAge();
                m_renderer->setBufferAge(age);
                // The last swap changed which buffer 0 stands for, so the binding has to be made
                // again before drawing.
                driver->bindFramebuffer(0);
                director()->mainLoop(kStep);
                // A skipped frame left the back buffer undrawn, so showing it would bring up an
                // old picture. Without a swap the front one stays, and the ages do not advance
                // either.
                if (pass == 0 || !m_renderer->wasLastFrameSkipped()) {
                    driver->swap();
                }
                if (pass == 0) {
                    whole.push_back(driver->shown());
                    continue;
                }
                EXPECT_EQ(differingPixels(driver->shown(), whole[i]), 0u);
                // With three buffers the first three frames each meet one never drawn. That
                // includes frame 2, which changes nothing and still may not be skipped.
                if (age == 0) {
                    EXPECT_EQ(m_renderer->getLastDamagedPixels(), 96u * 64u)
                        << "a buffer of unknown pixels is drawn whole";
                }
            }
            s.brush->release();
        }
    }
}

}  // namespace
