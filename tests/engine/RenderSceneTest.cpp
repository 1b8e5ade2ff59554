// Nodes drawn through the renderer, probed pixel by pixel in a 64 x 64 headless frame whose
// design size is its pixel size.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GLContext.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::Director;
using engine::Node;
using engine::Point;
using engine::Sprite;
using engine::Texture;
using testsupport::colorNear;

namespace {

// Equal to the default clear colour of draw(), so a probe that reads kNone found a pixel that
// nothing was drawn on, or one that was erased.
const Color4B kNone{0, 0, 0, 0};
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kWhite{255, 255, 255, 255};

class RenderSceneTest : public testsupport::GLContextTest {
protected:
    // Renders one whole frame with root visited from the identity transform at full opacity, so
    // root's own position is in frame pixels. The frame is cleared first, which lets a test change
    // a node, call draw() again and see only the new state.
    void draw(Node* root, const engine::Color4F& clear = {0.f, 0.f, 0.f, 0.f}) {
        beginFrame(clear);
        root->visit(*m_renderer, engine::AffineTransform::identity(), 255);
        endFrame();
    }
};

// The final false marks the bytes as straight alpha, so {255, 0, 0, 128} reaches the frame as
// (128, 0, 0, 128) when it is copied unblended.
Texture* solid(const Color4B& c, int w = 1, int h = 1) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) {
        pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    }
    Texture* t = Texture::createWithRGBAData(w, h, pixels.data(), false);
    t->setFilter(engine::TextureFilter::Nearest);
    return t;
}

// 16 x 8: left half red, right half green, so flips and rotations show.
Sprite* halves() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Color4B c = x < 8 ? kRed : kGreen;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Texture* t = Texture::createWithRGBAData(16, 8, pixels.data(), false);
    // Linear filtering would mix red and green around the seam once the sprite is scaled.
    t->setFilter(engine::TextureFilter::Nearest);
    return Sprite::createWithTexture(t);
}

// A fresh sprite per case keeps one set-up from leaking into the next. Centred at (32, 32) the
// picture covers x 24..40 and y 28..36 with its seam at x 32, so (26, 32) is red, (38, 32) is
// green and (32, 38) lies just above it.
TEST_F(RenderSceneTest, SpriteTransformsPutItsPixelsWhereExpected) {
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures.
        void (*setUp)(Sprite*);
        // Frame pixels, counted from the bottom left with y upwards.
        Point red, green, empty;
    };
    const Case cases[] = {
        {"centred at its position",
         [](Sprite* s) { s->setPosition(32, 32); },
         {26, 32},
         {38, 32},
         {32, 38}},
        {"anchored at its bottom-left",
         [](Sprite* s) {
             // With the bottom-left corner as anchor the picture covers x 10..26 and y 10..18, its
             // seam at x 18.
             s->setAnchorPoint(Point(0, 0));
             s->setPosition(10, 10);
         },
         {12, 12},
         {22, 12},
         {8, 8}},
        {"scaled twice",
         [](Sprite* s) {
             // Scaling works about the centre: the picture covers x 16..48 and y 24..40. The
             // probes sit near opposite corners, where a sprite left at its own size would miss
             // both.
             s->setPosition(32, 32);
             s->setScale(2.f);
         },
         {18, 25},
         {46, 39},
         {32, 45}},
        {"flipped in x",
         [](Sprite* s) {
             s->setPosition(32, 32);
             s->setFlippedX(true);
         },
         {38, 32},
         {26, 32},
         {32, 38}},
        {"turned 90 degrees clockwise",
         [](Sprite* s) {
             // The picture now covers x 28..36 and y 24..40. A clockwise turn takes its left end
             // to the top, so red is found at y 38 and green at y 26; turned the other way they
             // would swap.
             s->setPosition(32, 32);
             s->setRotation(90.f);
         },
         {32, 38},
         {32, 26},
         {38, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = halves();
        c.setUp(sprite);
        draw(sprite);
        EXPECT_TRUE(colorNear(pixel(c.red.x, c.red.y), kRed));
        EXPECT_TRUE(colorNear(pixel(c.green.x, c.green.y), kGreen));
        EXPECT_TRUE(colorNear(pixel(c.empty.x, c.empty.y), kNone));
    }
}

TEST_F(RenderSceneTest, FlippedYShowsThePictureUpsideDown) {
    std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 255};  // top red, bottom blue
    Texture* t = Texture::createWithRGBAData(1, 2, pixels.data(), false);
    t->setFilter(engine::TextureFilter::Nearest);
    Sprite* sprite = Sprite::createWithTexture(t);
    // The 1 x 2 picture grows to 20 x 40 and covers y 12..52, so its colours meet at y 32, halfway
    // between the two probes.
    sprite->setScale(20.f);
    sprite->setPosition(32, 32);
    draw(sprite);
    EXPECT_TRUE(colorNear(pixel(32, 40), kRed));
    EXPECT_TRUE(colorNear(pixel(32, 24), kBlue));
    // The same sprite is drawn again, so the flip has to take effect on a node that was already
    // rendered.
    sprite->setFlippedY(true);
    draw(sprite);
    EXPECT_TRUE(colorNear(pixel(32, 40), kBlue));
    EXPECT_TRUE(colorNear(pixel(32, 24), kRed));
}

TEST_F(RenderSceneTest, NestedTransformsCompose) {
    Node* parent = Node::create();
    parent->setPosition(32, 32);
    parent->setScale(2.f);
    parent->setRotation(180.f);
    Sprite* child = Sprite::createWithTexture(solid(kBlue, 4, 4));
    child->setPosition(5, 0);  // 10 design points left of the parent after the half turn
    parent->addChild(child);
    draw(parent);
    // (5, 0) doubled and turned by 180 degrees is (-10, 0), which puts the child's 8 x 8 square
    // over x 18..26. Without the turn it would cover (42, 32) instead.
    EXPECT_TRUE(colorNear(pixel(22, 32), kBlue));
    EXPECT_TRUE(colorNear(pixel(42, 32), kNone));
}

TEST_F(RenderSceneTest, ZOrderDecidesWhatIsOnTopAndNegativeChildrenGoBelowTheParent) {
    Sprite* parent = Sprite::createWithTexture(solid(kRed, 20, 20));
    parent->setPosition(32, 32);
    Sprite* above = Sprite::createWithTexture(solid(kGreen, 4, 4));
    // Children are placed from the parent's bottom-left corner, here pixel (22, 22), so (5, 10)
    // lands on (27, 32) and (15, 10) on (37, 32).
    above->setPosition(5, 10);
    Sprite* below = Sprite::createWithTexture(solid(kBlue, 4, 4));
    below->setPosition(15, 10);
    Sprite* late = Sprite::createWithTexture(solid(kWhite, 4, 4));
    late->setPosition(5, 10);
    parent->addChild(late, 1);
    parent->addChild(above, 2);  // added after, but lower z would still lose
    parent->addChild(below, -1);
    draw(parent);
    EXPECT_TRUE(colorNear(pixel(27, 32), kGreen));
    EXPECT_TRUE(colorNear(pixel(37, 32), kRed));
}

TEST_F(RenderSceneTest, HalfTransparentSpriteOverAColourLayer) {
    engine::LayerColor* layer = engine::LayerColor::create(kBlue, 64, 64);
    Sprite* sprite = Sprite::createWithTexture(solid(kRed, 8, 8));
    sprite->setPosition(32, 32);
    sprite->setOpacity(128);
    layer->addChild(sprite);
    draw(layer);
    // Red at 128/255 over blue: (128, 0, 127), one level for the GPU's rounding.
    EXPECT_TRUE(colorNear(pixel(32, 32), {128, 0, 127, 255}, 1));
    EXPECT_TRUE(colorNear(pixel(10, 10), kBlue));
}

TEST_F(RenderSceneTest, ReplaceBlendCopiesAndClearBlendErases) {
    engine::LayerColor* layer = engine::LayerColor::create(kWhite, 64, 64);
    Sprite* copy = Sprite::createWithTexture(solid({255, 0, 0, 128}, 8, 8));
    copy->setPosition(20, 32);
    // The layer below is multiplied by zero, so none of its white remains and the pixel takes over
    // the source's alpha of 128.
    copy->setBlendFunc(BlendFunc{BlendFunc::kOne, BlendFunc::kZero});
    Sprite* erase = Sprite::createWithTexture(solid(kRed, 8, 8));
    erase->setPosition(44, 32);
    // With both factors zero the red of the source does not matter.
    erase->setBlendFunc(BlendFunc{BlendFunc::kZero, BlendFunc::kZero});
    layer->addChild(copy);
    layer->addChild(erase);
    draw(layer);
    EXPECT_TRUE(colorNear(pixel(20, 32), {128, 0, 0, 128}, 1));
    EXPECT_TRUE(colorNear(pixel(44, 32), kNone));
    EXPECT_TRUE(colorNear(pixel(5, 5), kWhite));
}

TEST_F(RenderSceneTest, SpritesSharingATextureDrawInOneCall) {
    Texture* a = solid(kRed);
    Texture* b = solid(kGreen);
    Node* root = Node::create();
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::createWithTexture(a);
        s->setPosition(static_cast<float>(i * 3), 10);
        root->addChild(s);
    }
    draw(root);
    EXPECT_EQ(m_renderer->getDrawCallCount(), 1u);

    root->removeAllChildren();
    // Neighbours now differ in texture, so no two in a row can share a call. The count starts
    // afresh with each frame: the call made by the first draw is not added to these 20.
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::createWithTexture(i % 2 ? b : a);
        s->setPosition(static_cast<float>(i * 3), 10);
        root->addChild(s);
    }
    draw(root);
    EXPECT_EQ(m_renderer->getDrawCallCount(), 20u);
}

TEST_F(RenderSceneTest, DirectorDrawsTheRunningSceneIntoTheViewport) {
    Director* director = Director::getInstance();
    // A 32 x 32 design area shown in the 64 x 64 frame: every design point is 2 x 2 pixels.
    engine::View* view = engine::View::create("test", engine::Size(64, 64));
    view->setDesignResolutionSize(32, 32, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    engine::Scene* scene = engine::Scene::create();
    Sprite* sprite = Sprite::createWithTexture(solid(kGreen, 4, 4));
    // Covers design points 2..6, which are pixels 4..12: (4, 4) and (11, 11) are its first and
    // last pixels on the diagonal, and (13, 13) already shows the clear colour.
    sprite->setPosition(4, 4);
    scene->addChild(sprite);
    director->setClearColor({0.f, 0.f, 1.f, 1.f});
    director->runWithScene(scene);
    director->mainLoop(1.f / 60.f);
    EXPECT_TRUE(colorNear(pixel(4, 4), kGreen));
    EXPECT_TRUE(colorNear(pixel(11, 11), kGreen));
    EXPECT_TRUE(colorNear(pixel(13, 13), kBlue));
    EXPECT_EQ(m_renderer->getDrawCallCount(), 1u);
    // The Director is one shared instance, so the scene, view and clear colour set here must not
    // stay behind for the next test.
    director->reset();
    director->setOpenGLView(nullptr);
    director->setClearColor({0.f, 0.f, 0.f, 1.f});
}

}  // namespace
