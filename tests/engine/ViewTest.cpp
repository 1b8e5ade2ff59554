/*
 * Checks how a view fits a design area into a window frame: the scale, the viewport, the visible
 * part of the design and the conversion between frame pixels and design points. Each view is given
 * its frame size at creation and then a design size with a policy, and the results are compared
 * with values worked out by hand.
 */
#include "engine/app/View.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"

using namespace engine;

namespace {

// Objects made here are autoreleased; the pool is drained after each test.
class ViewTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

// ShowAll takes the smaller of the two frame-to-design ratios and centres the result. For 1024x768
// and 960x640 the ratios are 1.0667 and 1.2, so 640 points become 682.67 pixels and the remaining
// 85.33 are split into two bars of 42.67.
TEST_F(ViewTest, ShowAllKeepsTheWholeDesignAreaUniformlyScaled) {
    struct Case {
        const char* name;
        Size frame;
        Size design;
        float scale;
        Rect viewport;
    };
    const Case cases[] = {
        {"design with the frame's aspect: no bars",
         {1920.f, 1080.f},
         {1920.f / 1.6875f, 640.f},
         1.6875f,
         {0.f, 0.f, 1920.f, 1080.f}},
        {"4:3 frame, 3:2 design: bars above and below",
         {1024.f, 768.f},
         {960.f, 640.f},
         1024.f / 960.f,
         {0.f, 42.f + 2.f / 3.f, 1024.f, 682.f + 2.f / 3.f}},
        {"tall design in a wide frame: bars at the sides",
         {1000.f, 500.f},
         {100.f, 100.f},
         5.f,
         {250.f, 0.f, 500.f, 500.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<View> view = View::create("test", c.frame);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_NEAR(view->getViewport().origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(view->getViewport().origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(view->getViewport().size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(view->getViewport().size.height, c.viewport.size.height, 1e-3);
        EXPECT_EQ(view->getVisibleSize(), c.design);
        EXPECT_EQ(view->getVisibleOrigin(), Point::zero());
    }
}

// Frame y grows downwards and design y upwards, so y is flipped as well as scaled. Both sizes are
// 4:3, so no bars shift the result: (512, 384) becomes (480, 360).
TEST_F(ViewTest, ConvertsFramePixelsFromTheTopLeftToDesignPointsAndBack) {
    RefPtr<View> view = View::create("test", Size(1024.f, 768.f));
    view->setDesignResolutionSize(960.f, 720.f, ResolutionPolicy::ShowAll);
    const float scale = 1024.f / 960.f;
    const Point bottomLeft = view->convertToDesign(Point(0.f, 768.f));
    EXPECT_FLOAT_EQ(bottomLeft.x, 0.f);
    EXPECT_NEAR(bottomLeft.y, 0.f, 1e-4);
    const Point topRight = view->convertToDesign(Point(1024.f, 0.f));
    EXPECT_FLOAT_EQ(topRight.x, 960.f);
    EXPECT_FLOAT_EQ(topRight.y, 720.f);
    const Point middle = view->convertToDesign(Point(512.f, 384.f));
    EXPECT_FLOAT_EQ(middle.x, 512.f / scale);
    EXPECT_FLOAT_EQ(middle.y, 384.f / scale);
    const Point back = view->convertToFrame(middle);
    EXPECT_FLOAT_EQ(back.x, 512.f);
    EXPECT_FLOAT_EQ(back.y, 384.f);
}

// NoBorder takes the larger ratio, here 10 rather than 5, and lets the design overflow. The
// 500-pixel height then shows 50 of the 100 points, centred, so the visible part starts at y = 25.
TEST_F(ViewTest, NoBorderShowsThePartOfTheDesignAreaOnScreen) {
    RefPtr<View> view = View::create("test", Size(1000.f, 500.f));
    view->setDesignResolutionSize(100.f, 100.f, ResolutionPolicy::NoBorder);
    EXPECT_FLOAT_EQ(view->getScaleX(), 10.f);
    EXPECT_EQ(view->getVisibleSize(), Size(100.f, 50.f));
    EXPECT_EQ(view->getVisibleOrigin(), Point(0.f, 25.f));
}

// One zero side is enough for a refusal. The view keeps what it had from creation: a design size
// equal to the frame, at scale 1.
TEST_F(ViewTest, RefusesAnEmptyDesignSize) {
    RefPtr<View> view = View::create("test", Size(800.f, 600.f));
    view->setDesignResolutionSize(0.f, 600.f, ResolutionPolicy::ShowAll);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(800.f, 600.f));
    EXPECT_EQ(view->getScaleX(), 1.f);
}

}  // namespace
