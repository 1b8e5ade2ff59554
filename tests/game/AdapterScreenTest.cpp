/*
 * Checks how a window of a given size is mapped onto the 960 x 640 design, and how nodes are then
 * placed against the window edges, the design area or another node. Each test first builds a
 * GameHarness with its frame size, because the offset and window size that AdapterScreen works
 * with belong to that frame. AdapterScreen is reached as a shared instance, so its results always
 * refer to the harness built last. Expected positions follow from two figures, the window size in
 * design units and the offset of the centred design area.
 */
#include "Classes/AdapterScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/scene/Node.h"
#include "support/GameHarness.h"

namespace {

constexpr float kTolerance = 0.01f;  // the figures are given to two decimals

// Frame sizes that are not whole multiples of the design leave float rounding in the sizes.
void expectNear(const engine::Point& actual, const engine::Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// The scale is the smaller of frame width / 960 and frame height / 640, the design size is the
// frame divided by it, and the offset is half of what exceeds 960 x 640. For 1920 x 1080 that is
// min(2, 1.6875) = 1.6875, then 1920 / 1.6875 = 1137.78, then (1137.78 - 960) / 2 = 88.89. A 1024
// x 768 frame is limited by its width instead, so the spare 80 units are vertical and the offset
// is (0, 40).
struct FrameCase {
    engine::Size frame;
    float scale;
    engine::Size design;
    engine::Point offset;
};

TEST(AdapterScreenTest, DesignTakesTheFrameAspectAndTheDesignAreaIsCentred) {
    const FrameCase cases[] = {
        {{1920, 1080}, 1.6875f, {1137.78f, 640}, {88.89f, 0}},
        {{1024, 768}, 1.0667f, {960, 720}, {0, 40}},
        {{960, 640}, 1.f, {960, 640}, {0, 0}},
        {{2400, 1080}, 1.6875f, {1422.22f, 640}, {231.11f, 0}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        // A new harness for each case, so the sizes read below come from this frame and not from
        // the one before.
        GameHarness harness(c.frame);
        engine::Director* director = harness.director();
        const engine::View* view = director->getOpenGLView();
        EXPECT_NEAR(view->getScaleX(), c.scale, 1e-4f);
        EXPECT_NEAR(view->getScaleY(), c.scale, 1e-4f);
        EXPECT_NEAR(director->getWinSize().width, c.design.width, kTolerance);
        EXPECT_NEAR(director->getWinSize().height, c.design.height, kTolerance);
        EXPECT_NEAR(AdapterScreen::getInstance()->getOffset().x, c.offset.x, kTolerance);
        EXPECT_NEAR(AdapterScreen::getInstance()->getOffset().y, c.offset.y, kTolerance);
        // Nothing is cut off and there are no bars: the visible area is the whole window.
        EXPECT_EQ(director->getVisibleSize(), director->getWinSize());
        EXPECT_EQ(director->getVisibleOrigin(), engine::Point::zero());
    }
}

TEST(AdapterScreenTest, SetUpLogsTheSizesItWorkedWith) {
    GameHarness harness(engine::Size(1920, 1080));
    // Capturing starts after the harness is built, so the list holds just what the explicit call
    // below logs.
    LogCapture log;
    AdapterScreen::getInstance()->setUpScreenAdapter(960, 640);
    // The text is compared exactly, float rounding included: 1920 / 1.6875 prints as 1137.777832.
    // A change to the format, the order or the number of lines fails the test.
    const std::vector<std::string> expected = {
        "=====================================",
        "frameSize:width=1920.000000,height=1080.000000",
        "winSize:width=1137.777832,height=640.000000",
        "g_oOffset:x=88.888916,y=0.000000",
        "visibleSize:width=1137.777832,height=640.000000",
        "orginPoint:x=0.000000,y=0.000000",
        "=====================================",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST(AdapterScreenTest, TopRightCornerSitsTenPointsFromBothEdges) {
    GameHarness harness(engine::Size(1920, 1080));
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(120, 48));
    // Measured from the right and top borders, the position is the window size less the margin:
    // 1137.78 - 10 = 1127.78 and 640 - 10 = 630. With the anchor at (1, 1) this point is also the
    // top right corner of the box, so the node's own 120 x 48 must not enter the sum.
    AdapterScreen::getInstance()->setExactPosition(node, 10, 10, engine::Point(1, 1), kBorderRight,
                                                   kBorderTop);
    EXPECT_EQ(node->getAnchorPoint(), engine::Point(1, 1));
    EXPECT_NEAR(node->getPositionX(), 1127.78f, kTolerance);
    EXPECT_NEAR(node->getPositionY(), 630.f, kTolerance);
    const engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMaxX(), 1127.78f, kTolerance);
    EXPECT_NEAR(box.getMaxY(), 630.f, kTolerance);
}

// The borders are plain ints so that a case can combine bits or pass none; they are cast to
// BorderType at the call.
struct BorderCase {
    int horizontal;
    int vertical;
    engine::Point expected;
};

TEST(AdapterScreenTest, FirstBorderBitOfEachAxisDecides) {
    // A 1024 x 768 frame: window 960 x 720, design area offset (0, 40).
    GameHarness harness(engine::Size(1024, 768));
    // For the point (30, 20), kBorderNone adds the design offset, giving (30, 20 + 40). Left and
    // bottom keep the value as it is, while right and top subtract it from the window size, giving
    // (960 - 30, 720 - 20). In the combined cases kBorderNone wins over right and top, and left
    // and bottom win over right and top. kBorderNone is a bit of its own: passing 0 leaves y at
    // 20, not 60.
    const BorderCase cases[] = {
        {kBorderNone, kBorderNone, {30, 60}},
        {kBorderLeft, kBorderBottom, {30, 20}},
        {kBorderRight, kBorderTop, {930, 700}},
        {kBorderNone | kBorderRight, kBorderNone | kBorderTop, {30, 60}},
        {kBorderLeft | kBorderRight, kBorderBottom | kBorderTop, {30, 20}},
        // No bit of its axis: the coordinate is taken as given.
        {0, 0, {30, 20}},
        {kBorderTop | kBorderBottom, kBorderLeft | kBorderRight, {30, 20}},
    };
    for (const BorderCase& c : cases) {
        engine::Node* node = engine::Node::create();
        AdapterScreen::getInstance()->setExactPosition(node, 30, 20, engine::Point(0.5f, 0.5f),
                                                       static_cast<BorderType>(c.horizontal),
                                                       static_cast<BorderType>(c.vertical));
        SCOPED_TRACE(std::to_string(c.horizontal) + " " + std::to_string(c.vertical));
        expectNear(node->getPosition(), c.expected);
    }
}

TEST(AdapterScreenTest, DesignPointsAndNodeCentres) {
    GameHarness harness(engine::Size(1024, 768));
    AdapterScreen* adapter = AdapterScreen::getInstance();
    // A design point is moved by the offset (0, 40), so y goes from 320 to 360.
    expectNear(adapter->getExactPostion(engine::Point(480, 320)), engine::Point(480, 360));
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(200, 90));
    // The centre is half the content size plus the given shift: 200 / 2 + 5 = 105 and 90 / 2 - 7 =
    // 38. A null node gives the zero point.
    EXPECT_EQ(adapter->getCenterFromNode(node, 5, -7), engine::Point(105, 38));
    EXPECT_EQ(adapter->getCenterFromNode(nullptr, 5, -7), engine::Point::zero());
}

TEST(AdapterScreenTest, PositionByNodeLeavesTheGapBetweenFacingEdges) {
    GameHarness harness;
    engine::Node* reference = engine::Node::create();
    reference->setContentSize(engine::Size(100, 60));
    // Both anchors are off centre, so a placement that assumed the middle of either node would
    // miss the gap. The reference box runs from 280 to 380 in x and from 158 to 218 in y.
    reference->setAnchorPoint(engine::Point(0.2f, 0.7f));
    reference->setPosition(300, 200);
    const engine::Rect ref = reference->getBoundingBox();

    const kRelativeLocationType sides[] = {kRelativeLeft, kRelativeTop, kRelativeRight,
                                           kRelativeBottom};
    for (kRelativeLocationType side : sides) {
        SCOPED_TRACE(side);
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(40, 20));
        node->setAnchorPoint(engine::Point(0.25f, 0.75f));
        // The gap lies between the boxes, so the node's anchor has to be added back. On the left
        // the box must end at 280 - 5 = 275, which puts the position at 275 - 0.75 * 40 = 245; on
        // top it must start at 223, which gives y = 223 + 0.75 * 20 = 238.
        const engine::Point result =
            AdapterScreen::getInstance()->setPositionByNode(node, reference, 5, side);
        EXPECT_EQ(result, node->getPosition());
        const engine::Rect box = node->getBoundingBox();
        switch (side) {
            case kRelativeLeft:
                EXPECT_NEAR(ref.getMinX() - box.getMaxX(), 5, 1e-4f);
                break;
            case kRelativeRight:
                EXPECT_NEAR(box.getMinX() - ref.getMaxX(), 5, 1e-4f);
                break;
            case kRelativeTop:
                EXPECT_NEAR(box.getMinY() - ref.getMaxY(), 5, 1e-4f);
                break;
            case kRelativeBottom:
                EXPECT_NEAR(ref.getMinY() - box.getMaxY(), 5, 1e-4f);
                break;
        }
        // The other coordinate is shared with the reference.
        if (side == kRelativeLeft || side == kRelativeRight) {
            EXPECT_EQ(node->getPositionY(), 200);
        } else {
            EXPECT_EQ(node->getPositionX(), 300);
        }
    }

    engine::Node* node = engine::Node::create();
    // Starts away from the origin so that the reset is visible: a side that is none of the four
    // returns zero and also moves the node there.
    node->setPosition(12, 34);
    EXPECT_EQ(AdapterScreen::getInstance()->setPositionByNode(
                  node, reference, 5, static_cast<kRelativeLocationType>(0)),
              engine::Point::zero());
    EXPECT_EQ(node->getPosition(), engine::Point::zero());
}

}  // namespace
