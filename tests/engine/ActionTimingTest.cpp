// How actions spend the frame's dt: chains, repeats, and the shapes of the timed moves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/action/Easing.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Gives each test one bare node in a running scene and steps it with frame times the test chooses,
// so that results can be worked out from the summed steps.
class ActionTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene);
        m_node = Node::create();
        m_scene->addChild(m_node);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // Runs frames of dt until `until` returns true or the frame budget is spent; returns the
    // node time (the sum of the steps, in double) after the last frame.
    template <typename Until>
    double runUntil(float dt, int maxFrames, Until until) {
        double time = 0.0;
        for (int i = 0; i < maxFrames && !until(); ++i) {
            Director::getInstance()->mainLoop(dt);
            time += dt;
        }
        return time;
    }
    void runFrames(float dt, int frames) {
        for (int i = 0; i < frames; ++i) {
            Director::getInstance()->mainLoop(dt);
        }
    }

    Scene* m_scene = nullptr;
    Node* m_node = nullptr;
};

struct FrameRate {
    const char* name;
    std::vector<float> steps;  // repeated in turn
};

// Each action must hand the time it did not use to the next one, or the total would grow with the
// frame length. At 7 fps ten frames make 1.43 s and eleven make 1.57 s, so the last call belongs
// in the eleventh. The single 5 s frame has to run the whole chain, both calls included.
TEST_F(ActionTimingTest, SequenceEndingInCallBackFiresAfterTheSameTotalAtAnyFrameRate) {
    const FrameRate rates[] = {
        {"60 fps", {1.f / 60.f}},
        {"7 fps", {1.f / 7.f}},
        {"uneven", {0.01f, 0.05f, 0.2f, 0.033f}},
        {"one long hitch", {5.f}},
    };
    const double total = 0.5 + 0.3 + 0.45 + 0.25;
    for (const FrameRate& rate : rates) {
        SCOPED_TRACE(rate.name);
        // The node is shared by all the rates, and RotateBy adds to what it finds, so both values
        // are put back for each pass.
        m_node->setPosition(10.f, 20.f);
        m_node->setRotation(0.f);
        int calls = 0;
        double firedAt = -1.0;
        double time = 0.0;
        Point positionAtCall;
        m_node->runAction(
            Sequence::create(MoveBy::create(0.5f, Point(30.f, -5.f)), DelayTime::create(0.3f),
                             RotateBy::create(0.45f, 90.f), CallFunc::create([&] { ++calls; }),
                             MoveTo::create(0.25f, Point(-3.f, 7.f)), CallFunc::create([&] {
                                 ++calls;
                                 firedAt = time;
                                 positionAtCall = m_node->getPosition();
                             })));
        float largest = 0.f;
        // The limit on frames ends the loop even if the last call never comes; firedAt then stays
        // at -1 and the checks fail.
        for (size_t frame = 0; frame < 10000 && firedAt < 0.0; ++frame) {
            const float dt = rate.steps[frame % rate.steps.size()];
            largest = std::max(largest, dt);
            // Time is advanced before the frame runs, so the call-back reads the end of the frame
            // it fires in.
            time += dt;
            Director::getInstance()->mainLoop(dt);
        }
        EXPECT_EQ(calls, 2);
        // Fired in the first frame whose end reaches the total, never before it.
        EXPECT_GE(firedAt, total - 1e-5);
        EXPECT_LT(firedAt, total + largest);
        // Exact comparison is meant: an action's last step has to land on its end value, not
        // merely near it.
        EXPECT_EQ(m_node->getRotation(), 90.f);
        EXPECT_EQ(positionAtCall, Point(-3.f, 7.f));
        EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTimingTest, ActionCountsTimeFromTheFrameAfterItIsRun) {
    m_node->setPosition(0.f, 0.f);
    m_node->runAction(MoveBy::create(1.f, Point(100.f, 0.f)));
    runFrames(0.25f, 1);
    // The first frame already counts in full: a quarter of the second gives a quarter of the way.
    EXPECT_FLOAT_EQ(m_node->getPositionX(), 25.f);
    runFrames(0.25f, 3);
    EXPECT_EQ(m_node->getPositionX(), 100.f);
}

TEST_F(ActionTimingTest, RepeatForeverOfAMoveAndItsReverseDoesNotDrift) {
    const Point start(12.3f, 45.6f);
    m_node->setPosition(start);
    MoveBy* out = MoveBy::create(0.7f, Point(100.f, 0.f));
    m_node->runAction(RepeatForever::create(Sequence::create(out, out->reverse())));

    // 1,000 rounds of 1.4 s at 60 fps, then a quarter round more; 0.7 s is not a whole number
    // of frames, so every round ends with an overshoot that must be carried.
    const float dt = 1.f / 60.f;
    const int frames = 84000 + 21;
    double time = 0.0;
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop(dt);
        // The double sum of the actual float steps is used, not frames / 60. Over 84,021 frames
        // the rounding of 1/60 adds up to about 0.00007 s, or 0.01 points, which is the whole
        // tolerance below.
        time += dt;
    }
    const double phase = std::fmod(time, 1.4);
    // The phase is near 0.35 s, halfway along the outward leg, so x should be about 12.3 + 50 =
    // 62.3. The second branch covers the way back.
    const double expectedX =
        start.x + (phase < 0.7 ? 100.0 * phase / 0.7 : 100.0 * (1.0 - (phase - 0.7) / 0.7));
    // A round that dropped its overshoot would lag by up to a frame each time: seconds by now.
    EXPECT_NEAR(m_node->getPositionX(), expectedX, 0.01);
    EXPECT_EQ(m_node->getPositionY(), start.y);
}

// Rounds of 0.3 s do not line up with frames of 0.25 s. If the overshoot were dropped, every round
// would take two frames and only two calls would have come by 1.25 s instead of four.
TEST_F(ActionTimingTest, RepeatRunsItsRoundsBackToBackAndCarriesTheOvershoot) {
    int calls = 0;
    m_node->setPosition(0.f, 0.f);
    m_node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.3f, Point(10.f, 0.f)),
                                                      CallFunc::create([&] { ++calls; })),
                                     4));
    runFrames(0.25f, 2);  // 0.5 s: one round done
    EXPECT_EQ(calls, 1);
    runFrames(0.25f, 3);  // 1.25 s: four rounds done (1.2 s)
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(m_node->getPositionX(), 40.f);
    // Another second of frames shows that no fifth round starts.
    runFrames(0.25f, 4);
    EXPECT_EQ(calls, 4);
}

// Three blinks in 1.5 s take 0.5 s each: the node is hidden 0.1 s in and shown again 0.4 s in. One
// frame therefore catches a visible node hidden, and four frames catch a hidden node shown.
// Stopping there must restore what the blink found, just as running to the end does.
TEST_F(ActionTimingTest, BlinkLeavesVisibilityAsItFoundIt) {
    struct Case {
        const char* name;
        bool visibleBefore;
        int framesOfTenthSecond;  // 20 runs the blink to its end; fewer stop it midway
    };
    const Case cases[] = {
        {"visible, to the end", true, 20},
        {"hidden, to the end", false, 20},
        {"visible, stopped while hidden", true, 1},
        {"hidden, stopped while shown", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_node->setVisible(c.visibleBefore);
        m_node->runAction(Blink::create(1.5f, 3));
        runFrames(0.1f, c.framesOfTenthSecond);
        if (c.framesOfTenthSecond < 20) {
            EXPECT_NE(m_node->isVisible(), c.visibleBefore);  // really midway through a blink
            m_node->stopAllActions();
        }
        EXPECT_EQ(m_node->isVisible(), c.visibleBefore);
    }
}

TEST_F(ActionTimingTest, BlinkInASequenceHandsOverTheOriginalVisibility) {
    m_node->setVisible(true);
    // Starting from false makes the test fail as well when the call never comes. The value has to
    // be taken inside the call-back, since Hide follows at once.
    bool visibleAtCall = false;
    m_node->runAction(Sequence::create(
        Blink::create(1.f, 3), CallFunc::create([&] { visibleAtCall = m_node->isVisible(); }),
        Hide::create()));
    runFrames(1.f / 7.f, 10);
    EXPECT_TRUE(visibleAtCall);
    EXPECT_FALSE(m_node->isVisible());
}

// The start values have no exact float form, so moves added up frame by frame could end slightly
// off; the landing is still compared exactly.
TEST_F(ActionTimingTest, JumpsHopAndLandExactlyOnTheirOffset) {
    struct Case {
        Point delta;
        float height;
        int jumps;
    };
    const Case cases[] = {
        {{0.f, 0.f}, 25.f, 3},
        {{0.f, 0.f}, 40.f, 1},
        {{30.f, -10.f}, 25.f, 2},
    };
    for (const Case& c : cases) {
        const Point start(100.3f, 200.7f);
        m_node->setPosition(start);
        m_node->runAction(JumpBy::create(1.5f, c.delta, c.height, c.jumps));
        float highest = start.y;
        for (int i = 0; i < 90; ++i) {
            Director::getInstance()->mainLoop(1.f / 60.f);
            highest = std::max(highest, m_node->getPositionY());
        }
        // The 90 frames add up to the full 1.5 s only within rounding, so a few more make sure the
        // action has ended.
        runFrames(1.f / 60.f, 5);
        EXPECT_EQ(m_node->getPosition(), start + c.delta);
        // A vertical offset shifts the tops of the hops, so the height is checked only for level
        // jumps. It is sampled once a frame, hence the tolerance of a point.
        if (c.delta.y == 0.f) {
            EXPECT_NEAR(highest, start.y + c.height, 1.f);
        }
    }
}

TEST_F(ActionTimingTest, JumpToLandsOnThePosition) {
    m_node->setPosition(5.f, 5.f);
    m_node->runAction(JumpTo::create(1.f, Point(50.f, 5.f), 10.f, 2));
    // A quarter of the way through two hops is the middle of the first. Start and target share y =
    // 5, so any rise comes from the hop itself.
    runFrames(0.25f, 1);
    EXPECT_GT(m_node->getPositionY(), 5.f);
    runFrames(0.25f, 3);
    EXPECT_EQ(m_node->getPosition(), Point(50.f, 5.f));
}

TEST(BounceEasing, MatchesTheStandardCurves) {
    struct Case {
        float t, out, in;
    };
    // out(t) is the four-parabola bounce; in(t) = 1 - out(1 - t).
    const Case cases[] = {
        {0.f, 0.f, 0.f},
        {0.05f, 0.0189063f, 0.01546875f},
        {0.2f, 0.3025f, 0.06f},
        {0.25f, 0.47265625f, 0.02734375f},
        {0.5f, 0.765625f, 0.234375f},
        {0.75f, 0.97265625f, 0.52734375f},
        {0.8f, 0.94f, 0.6975f},
        {0.95f, 0.98453125f, 0.98109375f},
        {1.f, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(bounceEaseOut(c.t), c.out, 1e-5);
        EXPECT_NEAR(bounceEaseIn(c.t), c.in, 1e-5);
    }
    // The table allows a small error, but these ends must be exact, or an eased move would stop
    // just short of its target or jump at its start.
    EXPECT_EQ(bounceEaseOut(1.f), 1.f);
    EXPECT_EQ(bounceEaseIn(0.f), 0.f);
}

TEST_F(ActionTimingTest, BounceEasedMoveFollowsTheCurveAndLandsExactly) {
    m_node->setPosition(0.f, 0.f);
    m_node->runAction(EaseBounceOut::create(MoveBy::create(2.f, Point(100.f, 0.f))));
    runFrames(0.5f, 2);
    EXPECT_NEAR(m_node->getPositionX(), 76.5625f, 1e-3);
    runFrames(0.5f, 2);
    EXPECT_EQ(m_node->getPositionX(), 100.f);

    // Reversed, it bounces off the far end first and comes back with the opposite curve.
    auto* back = EaseBounceOut::create(MoveBy::create(2.f, Point(100.f, 0.f)))->reverse();
    // Reversing has to swap the curve as well as the direction, so the result must be of the
    // opposite easing class.
    ASSERT_NE(dynamic_cast<EaseBounceIn*>(back), nullptr);
    m_node->runAction(back);
    runFrames(0.5f, 2);
    // Halfway, the in curve has covered only 0.234375 of the way back from 100, so x is 76.5625,
    // the same place as halfway out.
    EXPECT_NEAR(m_node->getPositionX(), 100.f - 23.4375f, 1e-3);
    runFrames(0.5f, 2);
    EXPECT_EQ(m_node->getPositionX(), 0.f);
}

// After 0.5 s the fade and the scale have finished and must hold their end values while the move
// is only halfway. The call waits for the full second of the longest action.
TEST_F(ActionTimingTest, SpawnRunsTogetherAndLastsAsLongAsItsLongestAction) {
    int calls = 0;
    m_node->setPosition(0.f, 0.f);
    m_node->runAction(
        Sequence::create(Spawn::create(MoveBy::create(1.f, Point(10.f, 0.f)), FadeOut::create(0.5f),
                                       ScaleTo::create(0.25f, 2.f)),
                         CallFunc::create([&] { ++calls; })));
    runFrames(0.5f, 1);
    EXPECT_FLOAT_EQ(m_node->getPositionX(), 5.f);
    EXPECT_EQ(m_node->getOpacity(), 0);
    EXPECT_EQ(m_node->getScale(), 2.f);
    EXPECT_EQ(calls, 0);
    runFrames(0.5f, 1);
    EXPECT_EQ(m_node->getPositionX(), 10.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTimingTest, ReversesUndoTheirActions) {
    m_node->setPosition(1.f, 2.f);
    m_node->setScale(1.5f);
    m_node->setRotation(10.f);
    m_node->setOpacity(255);
    // The move and the jump change the position at the same time, so each may add only its own
    // share. The parts also differ in length, from 0.2 to 0.4 s, and the reverse has to undo them
    // all.
    auto* there = Spawn::create(MoveBy::create(0.4f, Point(20.f, 30.f)), ScaleBy::create(0.4f, 2.f),
                                RotateBy::create(0.2f, 45.f), FadeOut::create(0.4f),
                                JumpBy::create(0.3f, Point(5.f, 0.f), 10.f, 2));
    m_node->runAction(Sequence::create(there, DelayTime::create(0.1f), there->reverse()));
    // Ten frames cover the 0.4 s way out and the 0.1 s pause; the next ten cover the 0.4 s way
    // back with time to spare.
    runFrames(0.05f, 10);
    EXPECT_EQ(m_node->getOpacity(), 0);
    runFrames(0.05f, 10);
    EXPECT_NEAR(m_node->getPositionX(), 1.f, 1e-4);
    EXPECT_NEAR(m_node->getPositionY(), 2.f, 1e-4);
    EXPECT_FLOAT_EQ(m_node->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(m_node->getRotation(), 10.f);
    EXPECT_EQ(m_node->getOpacity(), 255);
    // An absolute move does not know where it will start from, so it has no reverse, and callers
    // get null.
    EXPECT_EQ(MoveTo::create(1.f, Point())->reverse(), nullptr);
}

// The move must add its step to the position it finds. If it recomputed the position from its
// start each frame, y would fall back to 0 and the 40 points would be lost.
TEST_F(ActionTimingTest, MovesMadeByOthersDuringAMoveByAreKept) {
    m_node->setPosition(0.f, 0.f);
    m_node->runAction(MoveBy::create(1.f, Point(100.f, 0.f)));
    runFrames(0.5f, 1);
    m_node->setPositionY(m_node->getPositionY() + 40.f);  // a drag, say
    runFrames(0.5f, 1);
    EXPECT_EQ(m_node->getPosition(), Point(100.f, 40.f));
}

}  // namespace
