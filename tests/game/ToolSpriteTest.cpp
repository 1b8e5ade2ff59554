/*
 * Drives ToolSprite with touches sent through the director's event dispatcher and checks which
 * delegate callbacks come, in which order, and where the sprite ends up. The fixture runs a scene
 * with one layer, makes tools from a picture it writes itself, and remembers the finger, so a
 * gesture reads as a press, some relative moves and a release. A recording delegate shared by the
 * tools turns callbacks into short lines; tests clear or replace it where a new record is needed.
 * Returning home takes time, so those tests advance the clock after the release.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/GameHarness.h"

namespace {

using engine::Point;
using engine::Rect;

// Writes every callback as a short line: "down", "upIn 0", "back", ...
class RecordingToolDelegate : public ToolSpriteDelegate {
public:
    // In the order the calls came. Nothing empties it between gestures but the tests themselves.
    std::vector<std::string> calls;
    // Runs after each recorded call, with the call's line.
    std::function<void(ToolSprite*, const std::string&)> hook;

    void onTouchCancel(ToolSprite* s, engine::Touch*) override { add(s, "cancel"); }
    void onTouchDown(ToolSprite* s, engine::Touch*) override { add(s, "down"); }
    void onTouchMove(ToolSprite* s, engine::Touch*) override { add(s, "move"); }
    void onTouchUp(ToolSprite* s, engine::Touch*) override { add(s, "up"); }
    // Of the target, the index alone is recorded: its place in the order of the addRect calls,
    // counted from 0.
    void onTouchMoveInRect(ToolSprite* s, engine::Touch*, const Rect&, int index) override {
        add(s, "moveIn " + std::to_string(index));
    }
    void onTouchMoveOutRect(ToolSprite* s, engine::Touch*) override { add(s, "moveOut"); }
    void onTouchUpInRect(ToolSprite* s, engine::Touch*, const Rect&, int index) override {
        add(s, "upIn " + std::to_string(index));
    }
    void onTouchUpOutRect(ToolSprite* s, engine::Touch*) override { add(s, "upOut"); }
    void onMoveBackCallback(ToolSprite* s) override { add(s, "back"); }

private:
    // The line is stored before the hook runs, so a hook that removes the sprite or changes its
    // settings still leaves the call on record.
    void add(ToolSprite* sprite, const std::string& line) {
        calls.push_back(line);
        if (hook)
            hook(sprite, line);
    }
};

// A running scene holding one layer at the world origin, and a 100 x 80 tool picture.
class ToolSpriteTest : public ::testing::Test {
public:
    // The coordinates in the tests follow from these two sizes: around (200, 200) they give x 150
    // to 250 and y 160 to 240. Changing them moves every edge the gestures aim at.
    static constexpr float kToolWidth = 100.f;
    static constexpr float kToolHeight = 80.f;

    void SetUp() override {
        m_folder = m_game.writablePath();
        m_picture = m_folder + "tool.png";
        // The tool is created from a path, so a real file is needed. It is filled with 255
        // throughout, an opaque white picture.
        engine::RefPtr<engine::Image> image(engine::Image::createWithRGBAData(
            static_cast<int>(kToolWidth), static_cast<int>(kToolHeight),
            std::vector<uint8_t>(static_cast<size_t>(kToolWidth * kToolHeight * 4), 255)));
        ASSERT_TRUE(image->saveToFile(m_picture, false));

        m_scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        m_scene->addChild(m_layer);
        m_game.director()->runWithScene(m_scene);
        // One frame passes before a test adds its tools, so that the gestures meet a scene that is
        // already running.
        step();
    }

    void step(int frames = 1) { m_game.step(frames); }
    void stepSeconds(float seconds) { m_game.advance(seconds); }
    const std::vector<std::string>& log() { return m_game.log().lines(); }

    // A tool centred at `at` in the layer, with the recording delegate.
    ToolSprite* addTool(Point at, engine::Node* parent = nullptr) {
        // The returned pointer is borrowed: the parent the tool is added to keeps it alive, and it
        // must not be used once the tool was removed.
        ToolSprite* tool = ToolSprite::create(m_picture.c_str(), nullptr);
        EXPECT_NE(tool, nullptr);
        tool->setPosition(at);
        tool->setDelegate(&m_delegate);
        (parent ? parent : m_layer)->addChild(tool);
        return tool;
    }

    // Every phase goes out with the same touch number, so a press, its moves and its release
    // belong to one finger.
    void touch(engine::TouchPhase phase, Point at) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, at);
    }
    // Has to come first in a gesture, since the moves, the release and the cancellation all start
    // from the point stored here.
    void press(Point at) {
        m_finger = at;
        touch(engine::TouchPhase::Began, at);
    }
    // Moves the finger, not the tool. The two part when the tool is held back by its move
    // rectangle: the finger goes on and later moves are counted from where it is.
    void moveBy(Point delta) {
        m_finger += delta;
        touch(engine::TouchPhase::Moved, m_finger);
    }
    void release() { touch(engine::TouchPhase::Ended, m_finger); }
    void cancel() { touch(engine::TouchPhase::Cancelled, m_finger); }

    GameHarness m_game;
    std::string m_folder;
    std::string m_picture;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_layer = nullptr;
    RecordingToolDelegate m_delegate;
    Point m_finger;
};

using Calls = std::vector<std::string>;

// One scripted gesture over a tool centred at (200, 200) (hit area 150..250 x 160..240) with
// two overlapping targets: 0 = (400, 150, 100, 100) and 1 = (450, 150, 100, 100).
struct GestureCase {
    const char* name;
    // May be empty. It runs after the two targets were added and before the first touch.
    std::function<void(ToolSprite*)> setUp;
    std::function<void(ToolSpriteTest&, ToolSprite*)> gesture;
    Calls expected;
    // Compared exactly, after any time the gesture itself lets pass.
    Point finalPosition;
};

// Each row gets a new tool and a new record. Rows for a tool that cannot be dragged expect
// "cancel" ahead of "down", while the draggable ones start with "down".
TEST_F(ToolSpriteTest, GesturesProduceTheirCallbacksInOrder) {
    auto draggable = [](ToolSprite* tool) { tool->setDrag(true); };
    const GestureCase kCases[] = {
        {"tap on a button",
         nullptr,
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             t.release();
         },
         {"cancel", "down", "up"},
         {200, 200}},
        {"press on the hit area's corner counts",
         nullptr,
         [](ToolSpriteTest& t, ToolSprite*) {
             // (250, 240) is the largest x and the largest y of the hit area, so its edges belong
             // to it.
             t.press({250, 240});
             t.release();
         },
         {"cancel", "down", "up"},
         {200, 200}},
        {"press just outside the hit area",
         nullptr,
         [](ToolSpriteTest& t, ToolSprite*) {
             // The right edge lies at 250; half a point further the press is no longer claimed,
             // and the release has nobody to go to.
             t.press({250.5f, 200});
             t.release();
         },
         {},
         {200, 200}},
        {"invisible sprite",
         [](ToolSprite* tool) { tool->setVisible(false); },
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             t.release();
         },
         {},
         {200, 200}},
        {"no delegate",
         [](ToolSprite* tool) { tool->setDelegate(nullptr); },
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             t.release();
         },
         {},
         {200, 200}},
        {"button reports moves beyond 5 points but stays",
         nullptr,
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             // This move is 5 on each axis and is not reported, though its length is about 7, so
             // the limit applies to each axis by itself. The next one is 6 down and is reported.
             // From the press that makes just (5, -1), so a move is measured from the one before
             // it.
             t.moveBy({5, 5});
             t.moveBy({0, -6});
             t.release();
         },
         {"cancel", "down", "move", "up"},
         {200, 200}},
        {"a move of exactly 5 points drags without onTouchMove",
         draggable,
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             // The tool follows to (205, 205) and the targets are checked, although the move is
             // too small for onTouchMove.
             t.moveBy({5, 5});
             t.release();
         },
         {"down", "moveOut", "up", "upOut"},
         {205, 205}},
        {"overlapping targets report the first added",
         draggable,
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             // Lands at (460, 200), which is inside target 0 (x 400 to 500) and inside target 1 (x
             // 450 to 550).
             t.moveBy({260, 0});
             t.release();
         },
         {"down", "move", "moveIn 0", "up", "upIn 0"},
         {460, 200}},
        {"judge position on a target's edge is inside",
         draggable,
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             // Lands at (550, 250), the far corner of target 1 and beyond target 0, whose x ends
             // at 500.
             t.moveBy({350, 50});
             t.release();
         },
         {"down", "move", "moveIn 1", "up", "upIn 1"},
         {550, 250}},
        {"every move inside a target reports it again",
         draggable,
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             // The stops are (500, 200) on the right edge of target 0, then (502, 202) inside
             // target 1 alone, then (302, 202) outside both. The middle step is too small for a
             // "move" line but still reports its target.
             t.moveBy({300, 0});
             t.moveBy({2, 2});
             t.moveBy({-200, 0});
             t.release();
         },
         {"down", "move", "moveIn 0", "moveIn 1", "move", "moveOut", "up", "upOut"},
         {302, 202}},
        {"drop outside without drag-back stays",
         draggable,
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             t.moveBy({-120, 300});
             t.release();
             // The wait gives a return the time it would need, so the final position shows that
             // none was started.
             t.stepSeconds(0.5f);
         },
         {"down", "move", "moveOut", "up", "upOut"},
         {80, 500}},
        {"drop outside with drag-back glides home",
         [](ToolSprite* tool) {
             tool->setDrag(true);
             tool->setDragBack(true);
         },
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             t.moveBy({100, 100});
             t.release();
             // A quarter of a second is enough for the whole way from (300, 300), and "back" comes
             // once the tool has arrived.
             t.stepSeconds(0.25f);
         },
         {"down", "move", "moveOut", "up", "upOut", "back"},
         {200, 200}},
        {"cancelled touch ends like a release, without onTouchCancel",
         draggable,
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             t.moveBy({250, 0});
             // (450, 200) lies in both targets, so the cancelled touch ends with "upIn 0", just as
             // a release would.
             t.cancel();
         },
         {"down", "move", "moveIn 0", "up", "upIn 0"},
         {450, 200}},
        {"disabled while held: up but no target and no return",
         [](ToolSprite* tool) {
             tool->setDrag(true);
             tool->setDragBack(true);
         },
         [](ToolSpriteTest& t, ToolSprite* tool) {
             t.press({200, 200});
             t.moveBy({250, 0});
             // From here the tool ignores the finger: the move by 50 leaves it at 450, the release
             // yields "up" alone, and it stays there although drag-back is on.
             tool->cancelEvent(true);
             t.moveBy({50, 0});
             t.release();
             t.stepSeconds(0.5f);
         },
         {"down", "move", "moveIn 0", "up"},
         {450, 200}},
        {"cancelled sprite claims nothing",
         [](ToolSprite* tool) { tool->cancelEvent(true); },
         [](ToolSpriteTest& t, ToolSprite*) {
             t.press({200, 200});
             t.release();
         },
         {},
         {200, 200}},
        {"drag-back chosen in onTouchUpOutRect",
         draggable,
         [](ToolSpriteTest& t, ToolSprite*) {
             // Drag-back is switched on in the last callback of the release and still takes
             // effect, so the tool must read the setting after that callback.
             t.m_delegate.hook = [](ToolSprite* held, const std::string& call) {
                 if (call == "upOut")
                     held->setDragBack(true);
             };
             t.press({200, 200});
             t.moveBy({0, 250});
             t.release();
             t.stepSeconds(0.25f);
         },
         {"down", "move", "moveOut", "up", "upOut", "back"},
         {200, 200}},
        {"drag-back set in onTouchUp is overridden by a drop in a target",
         draggable,
         [](ToolSpriteTest& t, ToolSprite*) {
             // The setting made in "up" does not survive the hit: the tool stays at (450, 200), as
             // setNeedDragBack was not called.
             t.m_delegate.hook = [](ToolSprite* held, const std::string& call) {
                 if (call == "up")
                     held->setDragBack(true);
             };
             t.press({200, 200});
             t.moveBy({250, 0});
             t.release();
             t.stepSeconds(0.25f);
         },
         {"down", "move", "moveIn 0", "up", "upIn 0"},
         {450, 200}},
    };

    for (const GestureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Drops the record and also the hook a row may have set, which would otherwise change the
        // tool of the next one. The object stays the same, so its address remains valid for
        // addTool.
        m_delegate = RecordingToolDelegate();
        ToolSprite* tool = addTool({200, 200});
        tool->addRect(Rect(400, 150, 100, 100));
        tool->addRect(Rect(450, 150, 100, 100));
        if (c.setUp)
            c.setUp(tool);
        c.gesture(*this, tool);
        EXPECT_EQ(m_delegate.calls, c.expected);
        EXPECT_EQ(tool->getPosition(), c.finalPosition);
        // The old tool stands where the next one will be placed and would answer its press as well
        // if it stayed.
        tool->removeFromParent();
        step();
    }
}

TEST_F(ToolSpriteTest, DropInATargetWithNeedDragBackReturnsAndKeepsReturningAfterwards) {
    ToolSprite* tool = addTool({200, 200});
    tool->setDrag(true);
    // Asks for a return after a drop inside a target, where the tool would otherwise stay.
    tool->setNeedDragBack(true);
    tool->addRect(Rect(400, 150, 100, 100));

    press({200, 200});
    moveBy({250, 0});
    release();
    EXPECT_TRUE(tool->isEventCancelled());
    // While it glides home it claims nothing.
    const Point underway = tool->getPosition();
    // Pressed at the tool's present position, so the touch is refused because of the glide and not
    // because it missed. The record checked next has no second "down".
    press(underway);
    release();
    EXPECT_EQ(m_delegate.calls, (Calls{"down", "move", "moveIn 0", "up", "upIn 0"}));

    // At 0.1 seconds the tool is still to the right of its start; at 0.25 in total it is home,
    // takes touches again, and "back" is the last line.
    stepSeconds(0.1f);
    EXPECT_GT(tool->getPositionX(), 200.f);
    stepSeconds(0.15f);
    EXPECT_EQ(tool->getPosition(), Point(200, 200));
    EXPECT_FALSE(tool->isEventCancelled());
    EXPECT_EQ(m_delegate.calls.back(), "back");

    // Drag-back is now set for good: a drop outside every target returns too.
    m_delegate.calls.clear();
    // Dropped at (200, 400), outside the one target. The test itself has never called setDragBack,
    // so the return comes from the earlier drop.
    press({200, 200});
    moveBy({0, 200});
    release();
    stepSeconds(0.25f);
    EXPECT_EQ(m_delegate.calls, (Calls{"down", "move", "moveOut", "up", "upOut", "back"}));
    EXPECT_EQ(tool->getPosition(), Point(200, 200));
}

TEST_F(ToolSpriteTest, MoveRectangleClampsTheJudgePositionToTheEdgeItCrossed) {
    ToolSprite* tool = addTool({200, 200});
    tool->setDrag(true);
    Rect bounds(100, 100, 300, 200);  // x 100..400, y 100..300
    engine::Node* area = engine::Node::create();
    area->setContentSize(bounds.size);
    area->setPosition(bounds.origin);
    m_layer->addChild(area);
    // With all four offsets at zero the rectangle is the node's own box in the world.
    tool->setMoveRectByNode(area, 0, 0, 0, 0);
    ASSERT_EQ(tool->getMoveRect(), bounds);

    press({200, 200});
    // The full step would lead to (500, 230). Just the crossed axis is set to its edge, 400, and
    // the 30 upwards are dropped, so y stays at 200.
    moveBy({300, 30});  // beyond the right edge: x pinned, y left as it was
    EXPECT_EQ(tool->getPosition(), Point(400, 200));
    moveBy({0, 40});  // the judge x is on the edge, which counts as inside
    EXPECT_EQ(tool->getPosition(), Point(400, 240));
    // From (400, 240) the step leads to (0, 740), past the left edge at 100 and the upper one at
    // 300.
    moveBy({-400, 500});  // beyond two edges at once: both pinned
    EXPECT_EQ(tool->getPosition(), Point(100, 300));
    release();
    // Of the three moves the second alone stays within the rectangle, and it alone is followed by
    // a target callback; a pinned move reports "move" and nothing more.
    EXPECT_EQ(m_delegate.calls, (Calls{"down", "move", "move", "moveOut", "move", "up", "upOut"}));
}

TEST_F(ToolSpriteTest, MoveRectangleOffsetsAndResponsePointUseWorldCoordinates) {
    // The parent's offset makes layer and world coordinates differ, so a calculation that mixes
    // them up gives wrong numbers below.
    engine::Layer* shifted = engine::Layer::create();
    shifted->setPosition(100, 50);
    m_layer->addChild(shifted);
    ToolSprite* tool = addTool({200, 200}, shifted);
    // The tool's centre is at (300, 250) in the world and it is 80 high, so the middle of its
    // lower edge is at y 250 - 40 = 210.
    tool->setResponsePoint(Point(0.5f, 0.f));
    // The middle of the lower edge, in the world.
    EXPECT_EQ(tool->getJudgePosition(), Point(300, 210));

    engine::Node* bowl = engine::Node::create();
    bowl->setContentSize(engine::Size(200, 100));
    bowl->setPosition(50, 20);
    shifted->addChild(bowl);
    tool->setDrag(true);
    tool->addRectByNode(bowl, nullptr);
    // The parent's (100, 50) plus the bowl's (50, 20) gives the corner (150, 70), so the target
    // spans x 150 to 350 and y 70 to 170.
    EXPECT_EQ(tool->getRects().back(), Rect(150, 70, 200, 100));
    press({300, 250});
    moveBy({0, -40});  // judge (300, 170): on the bowl's top edge
    release();
    EXPECT_EQ(m_delegate.calls, (Calls{"down", "move", "moveIn 0", "up", "upIn 0"}));

    // The four numbers are added to x, y, width and height in this order: 150 + 96, 70 - 10, 200 -
    // 130 and 100 + 25.
    tool->setMoveRectByNode(bowl, 96, -10, -130, 25);
    EXPECT_EQ(tool->getMoveRect(), Rect(246, 60, 70, 125));
    // Here the given size takes the place of the bowl's own: (150 + 1, 70 + 2) for the corner and
    // (10 + 3, 10 + 4) for the extent.
    tool->setMoveRectBySize(bowl, engine::Size(10, 10), 1, 2, 3, 4);
    EXPECT_EQ(tool->getMoveRect(), Rect(151, 72, 13, 14));
}

TEST_F(ToolSpriteTest, AddRectByNodeTakesTheWorldBoxOnceAndLogsIt) {
    engine::Node* plate = engine::Node::create();
    plate->setContentSize(engine::Size(100, 50));
    plate->setAnchorPoint(Point(0.5f, 0.5f));
    plate->setPosition(300, 300);
    // A quarter turn about the centre swaps the sides, so the 100 x 50 plate covers 50 x 100
    // around (300, 300): x 275 to 325 and y 250 to 350.
    plate->setRotation(90);
    m_layer->addChild(plate);
    ToolSprite* tool = addTool({200, 200});

    m_game.log().clear();
    tool->addRectByNode(plate, nullptr);
    tool->addRect(tool->getRects().front());  // duplicates are kept
    plate->setPosition(0, 0);                 // later movement of the node does not move the target
    ASSERT_EQ(tool->getRects().size(), 2u);
    const Rect box = tool->getRects()[0];
    // Near, not equal, because the rotation is calculated in floating point.
    EXPECT_NEAR(box.getMinX(), 275, 1e-3);
    EXPECT_NEAR(box.getMinY(), 250, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 325, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 350, 1e-3);
    // One line for two added targets: addRectByNode logs its box and addRect logs nothing.
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0],
              "====================>minX:275.000000  minY:250.000000  "
              "maxX:325.000000    maxY:350.000000");

    // Has no parent to keep it alive, hence the RefPtr.
    engine::RefPtr<engine::Node> loose(engine::Node::create());
    loose->setContentSize(engine::Size(10, 20));
    loose->setPosition(5, 6);
    m_game.log().clear();
    tool->addRectByNode(loose.get(), m_layer);
    // The warning comes ahead of the usual line with the box, and the target is added all the
    // same.
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[0], "this node has not been added to parent,rect maybe incorrect!");
    EXPECT_EQ(tool->getRects().back(), Rect(5, 6, 10, 20));
    // The debug marker: a red translucent layer over the target.
    engine::Node* marker = m_layer->getChildren().back();
    EXPECT_EQ(marker->getBoundingBox(), Rect(5, 6, 10, 20));
    EXPECT_EQ(marker->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(marker->getOpacity(), 100);
}

TEST_F(ToolSpriteTest, HitAreaIsTheUnscaledSizeTakenAtCreation) {
    ToolSprite* tool = addTool({200, 200});
    tool->setScale(2.f);
    // Scaled by 2 the picture reaches from x 100 to 300, but the hit area still ends at 250, so
    // 260 misses.
    press({260, 200});  // inside the scaled picture, outside the picture's own size
    release();
    EXPECT_TRUE(m_delegate.calls.empty());

    tool->setScale(0.5f);
    // At half size the picture covers x 175 to 225 and y 180 to 220. The point lies outside that
    // but within 150 to 250 and 160 to 240, so it counts.
    press({245, 235});  // outside the shrunk picture, inside its own size
    release();
    EXPECT_EQ(m_delegate.calls, (Calls{"cancel", "down", "up"}));
}

TEST_F(ToolSpriteTest, ScaleButtonGrowsWhilePressedAndResetsToOne) {
    ToolSprite* tool = addTool({200, 200});
    tool->setScaleBtn(true);
    tool->setScale(0.8f);
    press({200, 200});
    // The pressed scale is a fixed 1.15, not a factor on the 0.8 set before, and the release goes
    // to 1 without restoring the 0.8.
    EXPECT_FLOAT_EQ(tool->getScale(), 1.15f);
    release();
    EXPECT_FLOAT_EQ(tool->getScale(), 1.f);
}

// Listener behind every tool: records whether a touch got through.
struct Backstop {
    int began = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
    explicit Backstop(int priority) {
        listener = engine::EventListenerTouchOneByOne::create();
        // The callback holds this, so a Backstop has to stay where it was built for as long as
        // touches are sent.
        listener->onTouchBegan = [this](engine::Touch*) {
            ++began;
            // Claims the touch, as a real listener at that place would.
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            listener.get(), priority);
    }
};

TEST_F(ToolSpriteTest, FrontToolSwallowsUnlessItHasNoDelegateOrSwallowingIsOff) {
    // At priority 1 it is asked after the tools in the scene, so its count rises just when none of
    // them has swallowed the touch.
    Backstop behind(1);
    ToolSprite* back = addTool({200, 200});
    // Added later and so in front. Its hit area is x 160 to 260 and the other's 150 to 250, so a
    // press at 205 falls in both.
    ToolSprite* front = addTool({210, 200});
    RecordingToolDelegate frontDelegate;
    front->setDelegate(&frontDelegate);

    press({205, 200});
    release();
    EXPECT_EQ(frontDelegate.calls, (Calls{"cancel", "down", "up"}));
    EXPECT_TRUE(m_delegate.calls.empty());
    EXPECT_EQ(behind.began, 0);

    // Without a delegate the front tool lets the touch pass to the one behind. That one swallows
    // it, so the count further back stays at 0.
    front->setDelegate(nullptr);
    press({205, 200});
    release();
    EXPECT_EQ(m_delegate.calls, (Calls{"cancel", "down", "up"}));
    EXPECT_EQ(behind.began, 0);

    // A tool that does not swallow lets the touch go on to what lies behind it.
    m_delegate.calls.clear();
    back->removeFromParent();
    ToolSprite* open = ToolSprite::create(m_picture.c_str(), nullptr);
    open->setSwallowTouch(false);
    open->setDelegate(&m_delegate);
    open->setPosition(200, 200);
    // Placed below the front tool, which is still there without a delegate and passes the touch
    // on. The open tool then answers, and the backstop is reached as well.
    m_layer->addChild(open, -1);
    press({205, 200});
    release();
    EXPECT_EQ(m_delegate.calls, (Calls{"cancel", "down", "up"}));
    EXPECT_EQ(behind.began, 1);
}

TEST_F(ToolSpriteTest, SpriteThatEntersAgainAnswersOnce) {
    // Held by the test, because between the removal and the second entrance no parent keeps the
    // tool alive.
    engine::RefPtr<ToolSprite> tool(ToolSprite::create(m_picture.c_str(), nullptr));
    // Not swallowing, so a listener left behind by the first entrance would be asked too.
    tool->setSwallowTouch(false);
    tool->setDelegate(&m_delegate);
    tool->setPosition(200, 200);
    m_layer->addChild(tool.get());
    m_layer->removeChild(tool.get(), false);
    m_layer->addChild(tool.get());
    press({200, 200});
    release();
    // One press gives one set of lines; two listeners would have doubled them.
    EXPECT_EQ(m_delegate.calls, (Calls{"cancel", "down", "up"}));
}

// The layer is what holds the tool, so removing it inside a callback takes away that hold while
// its press is still being handled. The sprite has to last until the handling is over.
TEST_F(ToolSpriteTest, DelegateMayRemoveTheSpriteWhileItIsPressed) {
    ToolSprite* tool = addTool({200, 200});
    tool->setScaleBtn(true);
    m_delegate.hook = [](ToolSprite* held, const std::string& call) {
        if (call == "down")
            held->removeFromParent();
    };
    press({200, 200});
    // The tool has left the scene, so the release must not reach it: the record ends at "down"
    // without an "up".
    release();
    step();
    EXPECT_EQ(m_delegate.calls, (Calls{"cancel", "down"}));
}

TEST_F(ToolSpriteTest, AMissingPictureIsStoodInForAndDestructionIsLogged) {
    // No such file was written. Creation still has to return a sprite, showing a square picture of
    // side kStandInSide, instead of nullptr.
    ToolSprite* standIn = ToolSprite::create((m_folder + "none.png").c_str(), nullptr);
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->getTexture()->isStandIn());
    EXPECT_EQ(standIn->getContentSize(),
              engine::Size(engine::TextureCache::kStandInSide, engine::TextureCache::kStandInSide));

    ToolSprite* tool = addTool({200, 200});
    // What a new tool starts with: the picture's size as its touch size and its centre as the
    // judging point.
    EXPECT_EQ(tool->getTouchSize(), engine::Size(kToolWidth, kToolHeight));
    EXPECT_EQ(tool->getResponsePoint(), Point(0.5f, 0.5f));
    m_game.log().clear();
    tool->removeFromParent();
    // The log is read after a frame has passed, so a sprite destroyed as late as the end of that
    // frame counts too.
    step();
    EXPECT_TRUE(m_game.log().contains("~ToolSprite"));
}

}  // namespace
