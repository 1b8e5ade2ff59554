/*
 * Drives a scroll view the way a running app does: touches go through the director's event
 * dispatcher and time passes through its main loop in steps of a sixtieth of a second. The fixture
 * puts one view in an empty running scene with a delegate that logs offsets, and the tests read
 * the content offset after each gesture, animation or glide. A gesture itself takes no simulated
 * time, so springs and glides show up only once frames are run. Some tests call the view's touch
 * handlers directly, to check it without the dispatcher.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "support/RunningScene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class RecordingDelegate : public ScrollViewDelegate {
public:
    // Reads the offset back from the view, so each entry is the position already in force when the
    // delegate is told.
    void scrollViewDidScroll(ScrollView* view) override {
        offsets.push_back(view->getContentOffset());
    }
    std::vector<Point> offsets;
};

// A 200 x 100 view at (50, 50) over a 200 x 500 container, scrolling vertically: offsets run
// from y = -400 (the top of the content shown) to 0 (the bottom).
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = testsupport::runEmptyScene();
        m_view = ScrollView::create(Size(200.f, 100.f));
        m_view->setPosition(Point(50.f, 50.f));
        m_view->setContentSize(Size(200.f, 500.f));
        m_view->setDirection(ScrollView::Direction::Vertical);
        m_view->setDelegate(&m_delegate);
        m_scene->addChild(m_view);
    }
    // Runs before the fixture's members are destroyed, so the scene is reset while the delegate
    // the view points to still exists.
    void TearDown() override { Director::getInstance()->reset(); }

    void touch(TouchPhase phase, const Point& at) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, at);
    }
    // A drag from `from` in equal steps, released where it ends.
    void drag(const Point& from, const Point& step, int steps) {
        // No frame runs between the moves, so a glide after release can only take its speed from
        // the moves themselves, here one equal step each.
        touch(TouchPhase::Began, from);
        Point at = from;
        for (int i = 0; i < steps; ++i) {
            at += step;
            touch(TouchPhase::Moved, at);
        }
        touch(TouchPhase::Ended, at);
    }
    void runFor(float seconds) {
        // Rounds to the nearest whole frame: 0.25 s is 15 frames. Without the added half, a
        // quotient just under 15 would be cut to 14.
        for (int frames = static_cast<int>(seconds / kFrame + 0.5f); frames > 0; --frames) {
            Director::getInstance()->mainLoop(kFrame);
        }
    }

    Scene* m_scene = nullptr;
    ScrollView* m_view = nullptr;
    RecordingDelegate m_delegate;
};

TEST_F(ScrollViewTest, OffsetsAreSetExactlyAndTheDelegateHearsEachChange) {
    // The lowest offset is view height less content height, 100 - 500 = -400; the widths are
    // equal, which leaves no range in x.
    EXPECT_EQ(m_view->getMinContainerOffset(), Point(0.f, -400.f));
    EXPECT_EQ(m_view->getMaxContainerOffset(), Point(0.f, 0.f));
    EXPECT_EQ(m_view->getContainer()->getContentSize(), Size(200.f, 500.f));
    EXPECT_EQ(m_view->getViewSize(), Size(200.f, 100.f));
    m_view->setContentOffset(Point(0.f, -400.f));
    // Out of range too: an owner may park the content outside the view.
    m_view->setContentOffset(Point(-200.f, 0.f));
    EXPECT_EQ(m_view->getContentOffset(), Point(-200.f, 0.f));
    EXPECT_EQ(m_delegate.offsets, (std::vector<Point>{Point(0.f, -400.f), Point(-200.f, 0.f)}));
    // Half a second of frames shows that a position set out of range is not pulled back on its
    // own.
    runFor(0.5f);
    EXPECT_EQ(m_view->getContentOffset(), Point(-200.f, 0.f));
}

TEST_F(ScrollViewTest, AnAnimatedOffsetMovesLinearlyOverItsDuration) {
    m_view->setContentOffset(Point(0.f, -400.f));
    // Drops the entry made by the set above, so the count below holds animation steps only.
    m_delegate.offsets.clear();
    m_view->setContentOffsetInDuration(Point(0.f, -100.f), 0.5f);
    EXPECT_TRUE(m_view->isAnimating());
    runFor(0.25f);
    // 15 of 30 frames is halfway: -400 + 300 / 2 = -250. The tolerance allows for summed frame
    // times; the end point below must be exact.
    EXPECT_NEAR(m_view->getContentOffset().y, -250.f, 0.01f);
    runFor(0.25f);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -100.f));
    EXPECT_FALSE(m_view->isAnimating());
    // One call for each of the 30 frames, and none once the animation is over.
    EXPECT_EQ(m_delegate.offsets.size(), 30u);
    runFor(0.1f);
    EXPECT_EQ(m_delegate.offsets.size(), 30u);

    // The animated form of setContentOffset takes the relocation time; a plain set stops it.
    m_view->setContentOffset(Point(0.f, -300.f), true);
    runFor(ScrollView::kRelocateDuration);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -300.f));
    m_view->setContentOffsetInDuration(Point(0.f, 0.f), 1.f);
    runFor(0.1f);
    m_view->setContentOffset(Point(0.f, -50.f));
    // Long enough for the interrupted animation to have reached 0 if it were still running.
    runFor(1.f);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -50.f));
}

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAlongTheScrollDirectionOnly) {
    m_view->setContentOffset(Point(0.f, -200.f));
    touch(TouchPhase::Began, Point(100.f, 100.f));
    EXPECT_TRUE(m_view->isDragging());
    // The finger moves by (30, 40), but only y counts in a vertical view: -200 + 40 = -160.
    touch(TouchPhase::Moved, Point(130.f, 140.f));
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -160.f));
    touch(TouchPhase::Moved, Point(130.f, 120.f));
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -180.f));
    touch(TouchPhase::Ended, Point(130.f, 120.f));
    EXPECT_FALSE(m_view->isDragging());

    m_view->setDirection(ScrollView::Direction::Both);
    // Widening the container past the 200 point view gives x a range to scroll in. From (0, -180),
    // a move of (-30, 10) then lands on (-30, -170).
    m_view->getContainer()->setContentSize(Size(400.f, 500.f));
    touch(TouchPhase::Began, Point(100.f, 100.f));
    touch(TouchPhase::Moved, Point(70.f, 110.f));
    EXPECT_EQ(m_view->getContentOffset(), Point(-30.f, -170.f));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWhileTouchIsOffAreNotTaken) {
    // The view spans x 50 to 250 and y 50 to 150, so x = 40 is just left of it and (60, 60) is
    // inside.
    RefPtr<Touch> outside(Touch::create(0, Point(40.f, 100.f), Point()));
    RefPtr<Touch> inside(Touch::create(1, Point(60.f, 60.f), Point()));
    EXPECT_FALSE(m_view->onTouchBegan(outside.get()));
    m_view->setTouchEnabled(false);
    EXPECT_FALSE(m_view->getTouchListener()->isRegistered());
    EXPECT_FALSE(m_view->onTouchBegan(inside.get()));
    m_view->setTouchEnabled(true);
    EXPECT_TRUE(m_view->getTouchListener()->isRegistered());
    m_view->setVisible(false);
    EXPECT_FALSE(m_view->onTouchBegan(inside.get()));
    m_view->setVisible(true);
    // The same touch is taken now, so the refusals above came from the view's state and not from
    // the point.
    EXPECT_TRUE(m_view->onTouchBegan(inside.get()));
}

TEST_F(ScrollViewTest, WithoutBounceADragStopsAtTheEnds) {
    m_view->setBounceable(false);
    m_view->setContentOffset(Point(0.f, -20.f));
    // Five steps of 10 would carry -20 to 30; without bounce the content stops at 0 during the
    // drag itself.
    drag(Point(100.f, 60.f), Point(0.f, 10.f), 5);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, 0.f));
    runFor(1.f);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, 0.f));
    m_view->setContentOffset(Point(0.f, -380.f));
    // The other end: -380 less 50 would be -430, and the content has to rest at -400.
    drag(Point(100.f, 140.f), Point(0.f, -10.f), 5);
    runFor(2.f);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -400.f));
}

TEST_F(ScrollViewTest, ContentReleasedBeyondAnEndSpringsBack) {
    struct Case {
        const char* name;
        Point start;
        Point step;
        Point rest;
    };
    // Each case pulls 40 points from 10 points inside an end, so the release is 30 beyond it: at y
    // = 30 or y = -430.
    const std::vector<Case> cases = {
        {"past the bottom", Point(0.f, -10.f), Point(0.f, 10.f), Point(0.f, 0.f)},
        {"past the top", Point(0.f, -390.f), Point(0.f, -10.f), Point(0.f, -400.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_view->setContentOffset(c.start);
        // A slow pull: the finger stops before it lifts, so there is no glide.
        touch(TouchPhase::Began, Point(100.f, 100.f));
        Point at(100.f, 100.f);
        for (int i = 0; i < 4; ++i)
            touch(TouchPhase::Moved, at += c.step);
        // A last move with no change of position brings the finger's speed to zero before the
        // release.
        touch(TouchPhase::Moved, at);
        // Beyond the end the content still follows the finger one to one.
        EXPECT_EQ(m_view->getContentOffset(), c.start + c.step * 4.f);
        m_delegate.offsets.clear();
        touch(TouchPhase::Ended, at);
        runFor(ScrollView::kRelocateDuration + kFrame);
        EXPECT_EQ(m_view->getContentOffset(), c.rest);
        // Several changes on the way back show a movement over time and not a single jump to the
        // end.
        EXPECT_GT(m_delegate.offsets.size(), 3u);
    }
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStops) {
    m_view->setContentOffset(Point(0.f, -390.f));
    drag(Point(100.f, 60.f), Point(0.f, 8.f), 5);
    const float released = m_view->getContentOffset().y;
    EXPECT_EQ(released, -350.f);
    EXPECT_TRUE(m_view->isDecelerating());
    runFor(kFrame);
    const float firstStep = m_view->getContentOffset().y - released;
    // The drag moved 8 points a step, and the first glide frame carries on at nearly that pace.
    EXPECT_GT(firstStep, 7.f);
    runFor(kFrame);
    // The left side is the second frame's step alone, which must already be shorter than the
    // first.
    EXPECT_LT(m_view->getContentOffset().y - released - firstStep, firstStep);
    runFor(3.f);
    EXPECT_FALSE(m_view->isDecelerating());
    EXPECT_FALSE(m_view->isAnimating());
    const float rest = m_view->getContentOffset().y;
    // The glide has to cover more than 80 points, so it rests above -270 yet not beyond the end at
    // 0.
    EXPECT_GT(rest, released + 8.f * 10.f);
    EXPECT_LE(rest, 0.f);
}

TEST_F(ScrollViewTest, AFlickPastAnEndComesBackIntoRange) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bouncing" : "not bouncing");
        m_view->setBounceable(bounce);
        m_view->setContentOffset(Point(0.f, -60.f));
        // The release is at -60 + 40 = -20, still in range, so it is the glide that runs into the
        // end.
        drag(Point(100.f, 60.f), Point(0.f, 20.f), 2);
        runFor(3.f);
        EXPECT_EQ(m_view->getContentOffset(), Point(0.f, 0.f));
        EXPECT_FALSE(m_view->isDecelerating());
        EXPECT_FALSE(m_view->isAnimating());
    }
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewRestsAgainstItsStart) {
    m_view->getContainer()->setContentSize(Size(150.f, 60.f));
    drag(Point(100.f, 100.f), Point(0.f, -1.f), 3);
    // Content 60 high in a view 100 high rests at 100 - 60 = 40.
    runFor(0.5f);
    // Vertically the top of the content meets the top of the view.
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, 40.f));

    m_view->setDirection(ScrollView::Direction::Horizontal);
    m_view->setContentOffset(Point(0.f, 0.f));
    drag(Point(100.f, 100.f), Point(1.f, 0.f), 3);
    runFor(0.5f);
    // Across, the start is the left edge, x = 0. The y of 0 set above stays, although the vertical
    // rest was 40: only the scroll direction is settled.
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, 0.f));
}

TEST_F(ScrollViewTest, AnOwnerCanDriveTheViewAfterRemovingItsListener) {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(m_view);
    m_view->setContentOffset(Point(0.f, -200.f));
    // With the listener gone this drag reaches nobody, so the offset must not move.
    drag(Point(100.f, 100.f), Point(0.f, 10.f), 3);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -200.f));

    RefPtr<Touch> finger(Touch::create(5, Point(100.f, 100.f), Point()));
    ASSERT_TRUE(m_view->onTouchBegan(finger.get()));
    // Moves the owner holds back still count once a later move is passed on.
    finger->moveTo(Point(100.f, 102.f), Point());
    finger->moveTo(Point(100.f, 130.f), Point());
    // The offset moves by the full 30 points since the touch began, not by the 28 of the latest
    // move: -200 + 30 = -170.
    m_view->onTouchMoved(finger.get());
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -170.f));
    // A cancel leaves the content where it is, with no glide.
    m_view->onTouchCancelled(finger.get());
    runFor(0.5f);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -170.f));
    EXPECT_FALSE(m_view->isDragging());
}

TEST_F(ScrollViewTest, StoppingTheViewsSchedulesEndsAGlide) {
    m_view->setContentOffset(Point(0.f, -390.f));
    drag(Point(100.f, 60.f), Point(0.f, 8.f), 5);
    ASSERT_TRUE(m_view->isDecelerating());
    m_view->unscheduleAllCallbacks();
    // A glide still running would go on moving the content and spoil the exact end point checked
    // below.
    m_view->setContentOffsetInDuration(Point(0.f, -360.f), 0.2f);
    runFor(1.f);
    EXPECT_EQ(m_view->getContentOffset(), Point(0.f, -360.f));
}

}  // namespace
