/*
 * Feeds a Scheduler fixed time steps and checks which call-backs run, in what order and with what
 * time value. The first tests own a Scheduler and call update() themselves; the node tests go
 * through the Director's main loop, where a node's schedules also depend on its being in the
 * running scene. An entry is identified by its target together with its key, and pausing or
 * unscheduling can act on a whole target at once.
 */
#include "engine/app/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Only the addresses of these variables are used, as distinct targets; their values play no part.
int g_targetA;
int g_targetB;
int g_targetC;

TEST(SchedulerTest, CallsAtTheScheduledTimesWhateverTheFrameRate) {
    struct Case {
        const char* name;
        float interval;
        // Counts the calls after the first, so 0 runs once and 2 runs three times.
        unsigned repeat;
        // Takes the place of the interval before the first call: a delay of 1 with an interval of
        // 0.5 gives 1, 0.5, 0.5.
        float delay;
        std::vector<float> steps;  // repeated in turn
        int frames;
        // A timed call receives its interval or delay, not the frame's step. Time left over is
        // carried: at 0.3 s steps the first 0.5 s call comes at 0.6 and leaves 0.1, which makes
        // six calls in ten frames; dropping it would make five. One 1.6 s step gives three calls
        // in the same update.
        std::vector<float> expectedDts;
    };
    const unsigned forever = Scheduler::kRepeatForever;
    const Case cases[] = {
        {"every frame", 0.f, forever, 0.f, {0.1f, 0.2f}, 4, {0.1f, 0.2f, 0.1f, 0.2f}},
        {"every 0.5 s at 0.1 s steps", 0.5f, forever, 0.f, {0.1f}, 21, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"every 0.5 s at 0.3 s steps, carried",
         0.5f,
         forever,
         0.f,
         {0.3f},
         10,
         {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {"every 0.5 s through a 1.6 s hitch", 0.5f, forever, 0.f, {1.6f}, 1, {0.5f, 0.5f, 0.5f}},
        {"once after 1 s", 0.f, 0, 1.f, {0.3f}, 20, {1.f}},
        {"three times every 0.5 s after 1 s", 0.5f, 2, 1.f, {0.25f}, 40, {1.f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        std::vector<float> dts;
        scheduler.schedule([&](float dt) { dts.push_back(dt); }, &g_targetA, "tick", c.interval,
                           c.repeat, c.delay, false);
        for (int i = 0; i < c.frames; ++i) {
            scheduler.update(c.steps[static_cast<size_t>(i) % c.steps.size()]);
        }
        ASSERT_EQ(dts.size(), c.expectedDts.size());
        for (size_t i = 0; i < dts.size(); ++i) {
            EXPECT_FLOAT_EQ(dts[i], c.expectedDts[i]);
        }
        // Entries with a limited number of calls remove themselves after the last one.
        EXPECT_EQ(scheduler.isScheduled("tick", &g_targetA), c.repeat == forever);
    }
}

TEST(SchedulerTest, SchedulingTheSameKeyAgainChangesTheInterval) {
    Scheduler scheduler;
    int first = 0;
    int second = 0;
    scheduler.schedule([&](float) { ++first; }, &g_targetA, "tick", 1.f, false);
    // Same target and key as the entry above, so that entry takes over the interval and this
    // call-back is dropped. The next line uses another target and becomes an entry of its own.
    scheduler.schedule([&](float) { ++second; }, &g_targetA, "tick", 0.5f, false);
    scheduler.schedule([&](float) { ++second; }, &g_targetB, "tick", 0.5f, false);
    EXPECT_EQ(scheduler.getEntryCount(), 2u);
    scheduler.update(1.f);
    EXPECT_EQ(first, 2);  // the first call-back, at the new interval
    // Both calls come from the entry of g_targetB.
    EXPECT_EQ(second, 2);
}

TEST(SchedulerTest, ChangesDuringAnUpdateAreSafe) {
    Scheduler scheduler;
    std::vector<std::string> calls;
    scheduler.schedule(
        [&](float) {
            calls.push_back("self");
            scheduler.unschedule("self", &g_targetA);
        },
        &g_targetA, "self", 0.f, false);
    scheduler.schedule(
        [&](float) {
            calls.push_back("killer");
            // Entries run in the order they were scheduled, so the victim is removed before its
            // turn in this same update.
            scheduler.unscheduleAllForTarget(&g_targetB);
            // An entry added during an update waits for the next one. The killer schedules it
            // again then, but the key already exists, so "new" still runs only once.
            scheduler.schedule([&](float) { calls.push_back("new"); }, &g_targetA, "new", 0.f,
                               false);
        },
        &g_targetA, "killer", 0.f, false);
    scheduler.schedule([&](float) { calls.push_back("victim"); }, &g_targetB, "victim", 0.f, false);

    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer"}));
    calls.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "new"}));

    // Empties the scheduler from inside a running update, the entry being called included.
    scheduler.schedule([&](float) { scheduler.unscheduleAll(); }, &g_targetC, "all", 0.f, false);
    scheduler.update(0.1f);
    EXPECT_EQ(scheduler.getEntryCount(), 0u);
    calls.clear();
    scheduler.update(0.1f);
    EXPECT_TRUE(calls.empty());
}

TEST(SchedulerTest, PausedTargetsKeepTheirTime) {
    Scheduler scheduler;
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &g_targetA, "tick", 1.f, false);
    scheduler.update(0.6f);
    scheduler.pauseTarget(&g_targetA);
    EXPECT_TRUE(scheduler.isTargetPaused(&g_targetA));
    // Paused time is not counted: the 0.6 s from before stay, and 0.4 s after resuming complete
    // the interval of 1 s for exactly one call.
    scheduler.update(5.f);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&g_targetA);
    scheduler.update(0.4f);
    EXPECT_EQ(calls, 1);

    // An entry added to a paused target shares its state.
    scheduler.pauseTarget(&g_targetA);
    scheduler.schedule([&](float) { ++calls; }, &g_targetA, "other", 0.f, false);
    scheduler.update(1.f);
    EXPECT_EQ(calls, 1);
}

TEST(SchedulerTest, NextFrameFunctionsRunOnceAtTheStartOfTheNextUpdate) {
    Scheduler scheduler;
    std::vector<std::string> calls;
    scheduler.schedule([&](float) { calls.push_back("entry"); }, &g_targetA, "tick", 0.f, false);
    scheduler.setFrameHook([&](float) { calls.push_back("hook"); });
    scheduler.performNextFrame([&] {
        calls.push_back("next");
        // Queued while the queue is being worked off, so it has to wait for the following update
        // instead of running in this one.
        scheduler.performNextFrame([&] { calls.push_back("after"); });
    });
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"next", "hook", "entry", "after", "hook", "entry"}));
}

class NodeScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene);
    }
    // Takes the scene off the shared Director, so its nodes and schedules do not reach the next
    // test.
    void TearDown() override { Director::getInstance()->reset(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(0.1f);
        }
    }
    Scene* m_scene = nullptr;
};

class UpdatingNode : public Node {
public:
    static UpdatingNode* create() {
        auto* node = new UpdatingNode();
        node->autorelease();
        return node;
    }
    void update(float dt) override { m_time += dt; }
    float m_time = 0.f;
};

TEST_F(NodeScheduleTest, SchedulesWaitForTheNodeAndPauseWhenItLeaves) {
    // The node has no parent while frames go by, so this reference is what keeps the autoreleased
    // object alive.
    RefPtr<UpdatingNode> node = UpdatingNode::create();
    int ticks = 0;
    // Scheduled outside the running scene, both entries exist but stay paused until the node is
    // added.
    node->scheduleUpdate();
    node->schedule([&](float) { ++ticks; }, "tick", 0.2f);
    frames(5);
    EXPECT_EQ(node->m_time, 0.f);
    EXPECT_EQ(ticks, 0);

    m_scene->addChild(node.get());
    frames(4);
    EXPECT_FLOAT_EQ(node->m_time, 0.4f);
    EXPECT_EQ(ticks, 2);

    // Without cleanup the entries are kept and only paused, so they carry on when the node
    // returns.
    node->removeFromParentAndCleanup(false);
    frames(4);
    EXPECT_FLOAT_EQ(node->m_time, 0.4f);
    EXPECT_TRUE(node->isScheduled("tick"));

    m_scene->addChild(node.get());
    frames(2);
    EXPECT_FLOAT_EQ(node->m_time, 0.6f);
    EXPECT_EQ(ticks, 3);

    // This form cleans up as well: the schedules are gone, and adding the node again does not
    // bring them back.
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
    m_scene->addChild(node.get());
    frames(4);
    EXPECT_FLOAT_EQ(node->m_time, 0.6f);
}

TEST_F(NodeScheduleTest, NodeThatRemovesItselfInItsOwnCallBackIsSafe) {
    Node* node = Node::create();
    m_scene->addChild(node);
    int calls = 0;
    // The delay of 0.15 s is reached in the second frame of 0.1 s. "bye" was scheduled first, so
    // it runs ahead of "later" and its removal of the node cancels that entry before its turn.
    node->scheduleOnce(
        [&, node](float) {
            ++calls;
            node->removeFromParent();
        },
        0.15f, "bye");
    node->schedule([&](float) { ++calls; }, "later", 0.f);
    frames(4);
    EXPECT_EQ(calls, 2);  // "later" once in the first frame, then "bye"; nothing after
    EXPECT_EQ(Director::getInstance()->getScheduler()->getEntryCount(), 0u);
}

}  // namespace
