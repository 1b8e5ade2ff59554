// The action manager against change from inside actions, and against the node's lifecycle.
#include "engine/action/ActionManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Adds one to a counter owned by the test when the node is destroyed, so the test can tell whether
// a node was really freed. The counter is a local of the test body and must outlive the node: a
// node still in the scene when the body returns would write to a dead variable once TearDown
// resets the director.
class CountedNode : public Node {
public:
    static CountedNode* create(int* destroyed) {
        auto* node = new CountedNode();
        node->m_destroyed = destroyed;
        // The caller gets no ownership, so a node that is not added to a parent has to be held in
        // a RefPtr.
        node->autorelease();
        return node;
    }
    ~CountedNode() override { ++*m_destroyed; }

private:
    int* m_destroyed = nullptr;
};

// Puts an empty scene under the director, so that actions are stepped through its main loop, and
// collects log lines of Warn or above for the test that expects refusals.
class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const char*, LogPriority priority, const std::string& line) {
            if (priority >= LogPriority::Warn) {
                m_errors.push_back(line);
            }
        });
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene);
    }
    void TearDown() override {
        // The reset comes first so that warnings logged while the scene is let go still reach the
        // sink. The sink captures `this`, so it must be replaced before the fixture is destroyed.
        Director::getInstance()->reset();
        engine::setLogSink({});
    }
    // At the default step a frame is a tenth of a second, so a MoveBy of 10 points over 1 s
    // advances one point a frame. The position checks below count on that.
    void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(dt);
        }
    }
    Node* addNode() {
        Node* node = Node::create();
        m_scene->addChild(node);
        return node;
    }

    Scene* m_scene = nullptr;
    std::vector<std::string> m_errors;
};

// The node carries a move, the sequence that removes it, and an endless counter that stands after
// that sequence in the list. The removal falls due at 0.15 s, in the second frame. From then on
// neither the rest of the sequence nor the counter behind it may run.
TEST_F(ActionManagerTest, NodeRemovedByItsOwnCallBackIsNotTouchedAgain) {
    // The table holds factories, so each pass builds its removing action only when the sequence
    // that owns it is built.
    const std::vector<std::pair<const char*, std::function<FiniteTimeAction*()>>> removals = {
        {"call-back", [] { return CallFunc::create([](Node* n) { n->removeFromParent(); }); }},
        {"remove self", [] { return RemoveSelf::create(); }},
    };
    for (const auto& removal : removals) {
        SCOPED_TRACE(removal.first);
        int destroyed = 0;
        int after = 0;
        Node* node = CountedNode::create(&destroyed);
        m_scene->addChild(node);
        node->runAction(MoveBy::create(1.f, Point(10.f, 0.f)));
        node->runAction(Sequence::create(DelayTime::create(0.15f), removal.second(),
                                         CallFunc::create([&] { ++after; })));
        node->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++after; }))));
        frames(1);
        // The endless counter has already run in the first frame, before the removal. Clearing it
        // here leaves only calls made from the removal frame onward, and there should be none.
        after = 0;
        frames(3);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(m_scene->getChildrenCount(), 0u);
        EXPECT_EQ(Director::getInstance()->getActionManager()->getTargetCount(), 0u);
    }
}

// The killer sits between its two victims, so the removal hits one target that has already been
// stepped in that frame and one still to come.
TEST_F(ActionManagerTest, CallBackThatDestroysOtherNodesStopsTheirActions) {
    int destroyed = 0;
    int stepsOfVictims = 0;
    Node* before = CountedNode::create(&destroyed);
    m_scene->addChild(before);
    Node* killer = addNode();
    Node* after = CountedNode::create(&destroyed);
    m_scene->addChild(after);
    // Each call builds a new action, because one action cannot run on two nodes at once.
    auto countForever = [&] {
        return RepeatForever::create(Sequence::create(DelayTime::create(0.01f),
                                                      CallFunc::create([&] { ++stepsOfVictims; })));
    };
    before->runAction(countForever());
    after->runAction(countForever());
    killer->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                           before->removeFromParent();
                                           after->removeFromParent();
                                       })));
    frames(3);  // the removal happens in the third frame, before `after` steps in it
    const int stepsSoFar = stepsOfVictims;
    EXPECT_EQ(destroyed, 2);
    frames(3);
    EXPECT_EQ(stepsOfVictims, stepsSoFar);
}

// The call-back fires at the very end of the first frame and starts moves on its own node, on a
// later one and on one placed ahead by z-order -1. All three must still be at 0 after that frame
// and at 1 after the next, wherever their node stands in the order.
TEST_F(ActionManagerTest, ActionsRunFromACallBackStartCountingInTheNextFrame) {
    Node* self = addNode();
    Node* other = addNode();
    Node* earlier = Node::create();
    m_scene->addChild(earlier, -1);
    self->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         self->runAction(MoveBy::create(1.f, Point(10.f, 0.f)));
                                         other->runAction(MoveBy::create(1.f, Point(10.f, 0.f)));
                                         earlier->runAction(MoveBy::create(1.f, Point(10.f, 0.f)));
                                     })));
    frames(1);
    EXPECT_EQ(self->getPositionX(), 0.f);
    EXPECT_EQ(other->getPositionX(), 0.f);
    EXPECT_EQ(earlier->getPositionX(), 0.f);
    frames(1);
    EXPECT_FLOAT_EQ(self->getPositionX(), 1.f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 1.f);
    EXPECT_FLOAT_EQ(earlier->getPositionX(), 1.f);
}

// Stopping takes effect within the frame: the stopper's own next call, the action listed behind it
// and the tagged action on the other node must all stay silent. The tagged one would otherwise
// count about ten times in a 0.1 s frame. The untagged move on the other node goes on and reaches
// 2 after two frames.
TEST_F(ActionManagerTest, CallBackThatStopsActionsStopsThemAtOnce) {
    Node* self = addNode();
    Node* other = addNode();
    int steps = 0;
    self->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         self->stopAllActions();
                                         other->stopActionByTag(7);
                                     }),
                                     CallFunc::create([&] { ++steps; })));
    self->runAction(CallFunc::create([&] { ++steps; }));  // after the stopper in the list
    Action* tagged = other->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++steps; }))));
    tagged->setTag(7);
    other->runAction(MoveBy::create(1.f, Point(10.f, 0.f)));
    frames(1);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(self->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getActionByTag(7), nullptr);
    frames(1);
    EXPECT_EQ(steps, 0);
    EXPECT_FLOAT_EQ(other->getPositionX(), 2.f);
}

TEST_F(ActionManagerTest, ActionsOfANodeThatIsNotRunningWaitUntilItEnters) {
    // With no parent to keep it, the node lives on this reference alone.
    RefPtr<Node> node = Node::create();
    int calls = 0;
    node->runAction(MoveBy::create(1.f, Point(10.f, 0.f)));
    node->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++calls; })));
    // Ten frames are a whole second, enough to finish both actions if time spent outside the scene
    // counted.
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(calls, 0);

    m_scene->addChild(node.get());
    frames(3);
    // Time starts at zero on entering: three frames give 3 points, and the 0.3 s delay runs out in
    // the last of them.
    EXPECT_FLOAT_EQ(node->getPositionX(), 3.f);
    EXPECT_EQ(calls, 1);
}

// The move covers 2 points, stands still for the five frames outside the scene, then covers 2
// more. Passing false to the removal is what keeps the actions; a plain removeFromParent drops
// them, as the next test shows.
TEST_F(ActionManagerTest, LeavingPausesActionsAndEnteringAgainResumesThem) {
    RefPtr<Node> node(addNode());
    node->runAction(MoveBy::create(1.f, Point(10.f, 0.f)));
    frames(2);
    node->removeFromParentAndCleanup(false);
    frames(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    m_scene->addChild(node.get());
    frames(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 4.f);
}

TEST_F(ActionManagerTest, CleanupStopsActions) {
    RefPtr<Node> node(addNode());
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++calls; })));
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Entering again must not revive the call: the five frames last 0.5 s, well past its 0.2 s
    // delay.
    m_scene->addChild(node.get());
    frames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionManagerTest, StopByActionAndByTagAndFinishedActionsAreForgotten) {
    Node* node = addNode();
    // The reference keeps the move alive after the manager has let it go, so its target can still
    // be read once it has finished.
    RefPtr<Action> kept = node->runAction(MoveBy::create(0.2f, Point(10.f, 0.f)));
    Action* tagged = node->runAction(RotateBy::create(1.f, 90.f));
    tagged->setTag(3);
    EXPECT_EQ(node->getActionByTag(3), tagged);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    frames(3);  // the move has finished
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(kept->getTarget(), nullptr);
    node->stopAction(kept.get());  // a finished action that a caller still holds: no effect
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    node->stopActionByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const float rotation = node->getRotation();
    frames(2);
    EXPECT_EQ(node->getRotation(), rotation);
}

// An action keeps a single target, so running it on a second node while it is busy is refused with
// a log line, and so is running null. The first node's move goes on undisturbed.
TEST_F(ActionManagerTest, OneActionCannotRunOnTwoNodesAtOnce) {
    Node* first = addNode();
    Node* second = addNode();
    RefPtr<Action> move = MoveBy::create(1.f, Point(10.f, 0.f));
    first->runAction(move.get());
    second->runAction(move.get());
    second->runAction(nullptr);
    EXPECT_EQ(m_errors.size(), 2u);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    frames(1);
    EXPECT_FLOAT_EQ(first->getPositionX(), 1.f);
    EXPECT_EQ(second->getPositionX(), 0.f);

    // Once it has finished it may run again, on any node.
    frames(10);
    // The eleven frames so far have used up the 1 s move. Run again, it starts from the beginning
    // and gives the second node its own first point.
    second->runAction(move.get());
    frames(1);
    EXPECT_FLOAT_EQ(second->getPositionX(), 1.f);
}

// The node never enters a scene, and one of its actions would never end by itself. Waiting actions
// must therefore not keep their node alive, and the manager must drop the entry when the node is
// destroyed.
TEST_F(ActionManagerTest, DestroyingANodeWithWaitingActionsFreesThem) {
    int destroyed = 0;
    {
        RefPtr<Node> node = CountedNode::create(&destroyed);
        node->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
        node->runAction(Sequence::create(DelayTime::create(1.f), RemoveSelf::create()));
    }
    // The node was autoreleased as well as held, so its destruction is expected only after a frame
    // has run.
    frames(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getTargetCount(), 0u);
}

}  // namespace
