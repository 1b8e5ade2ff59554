// Cutting drawing to a rectangle: scroll views that clip, nested ones, and render targets drawn
// into while the screen is cut, probed in a 64 x 64 headless frame whose design size is its
// pixel size.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "support/GLContext.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::Node;
using engine::Point;
using engine::Rect;
using engine::ScrollView;
using engine::Size;
using testsupport::colorNear;

namespace {

const Color4B kNone{0, 0, 0, 0};
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};

class ScissorTest : public testsupport::GLContextTest {
protected:
    void TearDown() override {
        engine::Director::getInstance()->reset();
        GLContextTest::TearDown();
    }

    // Pixels of `pixels` (rows bottom first unless `topFirst`) that are red inside `visible`
    // and clear outside it; describes the first few that are not.
    static ::testing::AssertionResult onlyInside(const std::vector<uint8_t>& pixels, int size,
                                                 const Rect& visible, bool topFirst = false) {
        std::ostringstream wrong;
        int count = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const size_t row = static_cast<size_t>(topFirst ? size - 1 - y : y);
                const uint8_t* p = &pixels[(row * static_cast<size_t>(size) + x) * 4];
                const Color4B actual{p[0], p[1], p[2], p[3]};
                const bool inside = visible.getMinX() <= x && x < visible.getMaxX() &&
                                    visible.getMinY() <= y && y < visible.getMaxY();
                if (!colorNear(actual, inside ? kRed : kNone) && ++count <= 4) {
                    wrong << " (" << x << ", " << y << ")";
                }
            }
        }
        if (count == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << count << " pixels wrong, among them" << wrong.str();
    }
};

// A red square far larger than the frame, centred on the node's origin.
engine::Sprite* coverEverything() {
    const uint8_t red[4] = {255, 0, 0, 255};
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(engine::Texture::createWithRGBAData(1, 1, red, false));
    sprite->setScale(512.f);
    return sprite;
}

ScrollView* viewAt(const Point& position, const Size& size, bool clipping) {
    ScrollView* view = ScrollView::create(size);
    view->setPosition(position);
    view->setContentSize(Size(200.f, 200.f));
    view->setClippingToBounds(clipping);
    return view;
}

struct ClipCase {
    const char* name;
    // The outer view sits at (16, 16), 32 x 32 points in the frame.
    bool outerClips;
    // An inner view at (8, 8) in the outer view's container, 32 x 32; the container is
    // scrolled by (-5, -7), which puts the inner view at (19, 17) in the frame.
    bool withInner;
    bool innerClips;
    // Scale of the outer view's parent, with the view's place and size divided by it.
    float parentScale;
    Rect visible;
};

const ClipCase kClipCases[] = {
    {"a clipping view cuts at its edges", true, false, false, 1.f, Rect(16, 16, 32, 32)},
    {"clipping off draws everything", false, false, false, 1.f, Rect(0, 0, 64, 64)},
    {"nested clips intersect", true, true, true, 1.f, Rect(19, 17, 29, 31)},
    {"an inner clip alone cuts", false, true, true, 1.f, Rect(19, 17, 32, 32)},
    {"an inner view without clipping keeps the outer cut", true, true, false, 1.f,
     Rect(16, 16, 32, 32)},
    {"the cut is in world space", true, false, false, 2.f, Rect(16, 16, 32, 32)},
};

TEST_F(ScissorTest, ScrollViewsCutWhatTheyHoldToTheirRectangle) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        Node* root = Node::create();
        root->setScale(c.parentScale);
        ScrollView* outer = viewAt(Point(16.f, 16.f) / c.parentScale,
                                   Size(32.f, 32.f) / c.parentScale, c.outerClips);
        root->addChild(outer);
        Node* holder = outer->getContainer();
        if (c.withInner) {
            ScrollView* inner = viewAt(Point(8.f, 8.f), Size(32.f, 32.f), c.innerClips);
            holder->addChild(inner);
            holder = inner->getContainer();
        }
        // Scrolled content stays cut by the view, not by where the container went.
        outer->setContentOffset(Point(-5.f, -7.f));
        holder->addChild(coverEverything());

        beginFrame();
        root->visit(*m_renderer, engine::AffineTransform::identity(), 255);
        EXPECT_FALSE(m_renderer->isScissorActive());
        endFrame();
        EXPECT_TRUE(onlyInside(m_context->readPixels(), 64, c.visible));
    }
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(ScissorTest, AClearCoversTheWholeFramebufferWhateverTheScissor) {
    beginFrame();
    m_renderer->pushScissor(Rect(0, 0, 8, 8));
    m_renderer->clear({0.f, 1.f, 0.f, 1.f});
    m_renderer->submitQuad(testsupport::quadFor(Rect(0, 0, 64, 64), kRed), nullptr, nullptr,
                           BlendFunc::alphaPremultiplied());
    m_renderer->popScissor();
    endFrame();
    EXPECT_TRUE(colorNear(pixel(4, 4), kRed));
    EXPECT_TRUE(colorNear(pixel(8, 8), kGreen));
    EXPECT_TRUE(colorNear(pixel(60, 60), kGreen));
}

TEST_F(ScissorTest, AViewDrawnIntoARenderTargetIsCutInTheTargetsPixelsAndTheScreenCutReturns) {
    beginFrame();
    m_renderer->pushScissor(Rect(0, 0, 8, 8));
    engine::RenderTexture* target = engine::RenderTexture::create(64, 64);
    ScrollView* view = viewAt(Point(20.f, 30.f), Size(10.f, 12.f), true);
    view->getContainer()->addChild(coverEverything());
    target->beginWithClear({0.f, 0.f, 0.f, 0.f});
    target->drawNode(view);
    target->end();
    m_renderer->submitQuad(testsupport::quadFor(Rect(0, 0, 64, 64), kRed), nullptr, nullptr,
                           BlendFunc::alphaPremultiplied());
    m_renderer->popScissor();
    endFrame();

    EXPECT_TRUE(onlyInside(m_context->readPixels(), 64, Rect(0, 0, 8, 8)));
    engine::Image* picture = target->newImage();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->getDataLen(), 64u * 64u * 4u);
    const std::vector<uint8_t> pixels(picture->getData(),
                                      picture->getData() + picture->getDataLen());
    EXPECT_TRUE(onlyInside(pixels, 64, Rect(20, 30, 10, 12), true));
    EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
