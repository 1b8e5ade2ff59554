/*
 * Checks who hears touches and keys, in which order, and what happens when handlers change the
 * scene or the listeners in mid-event. Each test registers listeners on nodes or at fixed
 * priorities, sends touches or keys straight to the dispatcher, and compares one shared log with
 * the expected sequence. A touch is offered with Began, and a listener that returns true claims it
 * and goes on to hear that touch's later phases. The dispatcher belongs to the director, so the
 * fixture needs a running scene before a test starts and resets the director after it.
 */
#include "engine/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/RunningScene.h"

using namespace engine;

namespace {

// A running scene, the director's dispatcher and a log of which listener heard what.
class EventDispatcherTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the bodies can use m_scene without
    // checking it.
    void SetUp() override {
        m_scene = testsupport::runEmptyScene();
        ASSERT_EQ(Director::getInstance()->getRunningScene(), m_scene);
        ASSERT_TRUE(m_scene->isRunning());
    }
    // The pointer is cleared first because the reset makes the director let go of the scene it
    // points to.
    void TearDown() override {
        m_scene = nullptr;
        Director::getInstance()->reset();
    }

    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // The returned pointer is borrowed: the parent holds the node, so it dangles once the node is
    // removed, unless the test keeps a RefPtr.
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // A listener that writes "<name>:<phase>" for every event and claims when told to.
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claim,
                                             bool swallow = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the handlers run long after this
        // function has returned.
        listener->onTouchBegan = [this, name, claim](Touch*) {
            m_heard.push_back(name + ":began");
            return claim;
        };
        // The later phases are logged without any condition, so a moved or ended entry in the log
        // proves that the dispatcher counted this listener as a claimant.
        listener->onTouchMoved = [this, name](Touch*) { m_heard.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*) { m_heard.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*) {
            m_heard.push_back(name + ":cancelled");
        };
        return listener;
    }
    // Returns the listener after registering it, so a test can still swap one of its handlers. The
    // dispatcher uses whatever handler is set when the event comes.
    EventListenerTouchOneByOne* listenOn(Node* node, const std::string& name, bool claim,
                                         bool swallow = false) {
        auto* listener = makeListener(name, claim, swallow);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    EventListenerTouchOneByOne* listenAt(int priority, const std::string& name, bool claim,
                                         bool swallow = false) {
        auto* listener = makeListener(name, claim, swallow);
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    // One finger pressed and lifted on the same spot. A listener that does not claim logs just
    // "began", while a claimant logs "began" and "ended".
    void tap(const Point& at = Point(10.f, 10.f), int id = 0) {
        dispatcher()->dispatchTouch(TouchPhase::Began, id, at);
        dispatcher()->dispatchTouch(TouchPhase::Ended, id, at);
    }

    Scene* m_scene = nullptr;  // held by the director
    std::vector<std::string> m_heard;
};

using Heard = std::vector<std::string>;

// Touches are offered in the reverse of drawing order. The scene draws itself, then behindA, a,
// overA, c and b, so b is asked first and the scene last.
TEST_F(EventDispatcherTest, TheFrontMostNodeInDrawingOrderIsAskedFirst) {
    Node* a = addNode(m_scene, 0);
    Node* b = addNode(m_scene, 1);
    Node* c = addNode(m_scene, 0);  // same z as a, arrives later: drawn over a
    Node* behindA = addNode(a, -1);
    Node* overA = addNode(a, 1);
    // The nodes are registered in another order than the one expected, so registration order
    // cannot produce the right result by chance.
    for (auto [node, name] : {std::pair<Node*, const char*>{a, "a"},
                              {b, "b"},
                              {c, "c"},
                              {behindA, "behindA"},
                              {overA, "overA"},
                              {m_scene, "scene"}}) {
        // Nobody claims, so the touch passes through the whole list and each listener logs a
        // single began.
        listenOn(node, name, false);
    }
    tap();
    EXPECT_EQ(m_heard, (Heard{"b:began", "c:began", "overA:began", "a:began", "behindA:began",
                              "scene:began"}));

    // Reordering is seen by the next touch; below zero, b is drawn even before the scene.
    m_heard.clear();
    // Children with a negative z are drawn before their parent, which moves b from the first to be
    // asked to the last.
    b->setLocalZOrder(-1);
    tap();
    EXPECT_EQ(m_heard, (Heard{"c:began", "overA:began", "a:began", "behindA:began", "scene:began",
                              "b:began"}));
}

// Negative priorities are asked before the scene graph and positive ones after it, each from low
// to high. The two listeners at 3 keep the order in which they were added.
TEST_F(EventDispatcherTest, FixedPrioritiesComeBeforeAndAfterTheSceneGraphLowestFirst) {
    listenAt(10, "+10", false);
    listenAt(-1, "-1", false);
    listenOn(addNode(m_scene), "node", false);
    listenAt(3, "+3 first", false);
    listenAt(-5, "-5", false);
    listenAt(3, "+3 second", false);
    EXPECT_EQ(dispatcher()->getListenerCount(), 6u);
    tap();
    EXPECT_EQ(m_heard, (Heard{"-5:began", "-1:began", "node:began", "+3 first:began",
                              "+3 second:began", "+10:began"}));
}

TEST_F(EventDispatcherTest, BadRegistrationsAreRefusedWithALogLine) {
    std::vector<std::string> logged;
    setLogSink(
        [&logged](const char*, LogPriority, const std::string& line) { logged.push_back(line); });
    auto* listener = makeListener("x", true);
    // Zero is refused as a fixed priority, since it is the place between negative and positive
    // where the scene graph listeners stand.
    dispatcher()->addEventListenerWithFixedPriority(listener, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, nullptr);
    dispatcher()->addEventListenerWithSceneGraphPriority(nullptr, m_scene);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    // The earlier refusals left the listener unregistered, so this succeeds. The next call is
    // refused because a listener can be registered just once at a time, whichever kind of priority
    // is asked for.
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, m_scene);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    // The sink refers to a local vector, so it is taken out before that vector goes out of scope.
    setLogSink({});
    // One line for each refusal: zero priority, null node, null listener, and the second
    // registration.
    EXPECT_EQ(logged.size(), 4u);
}

TEST_F(EventDispatcherTest, ASwallowingClaimHidesTheTouchFromTheRest) {
    Node* back = addNode(m_scene, 0);
    Node* middle = addNode(m_scene, 1);
    Node* front = addNode(m_scene, 2);
    listenOn(back, "back", true);
    // Middle both claims and swallows, so back, which would have claimed, is not even asked.
    listenOn(middle, "middle", true, true);
    listenOn(front, "front", false, true);
    tap();
    // A swallowing listener that does not claim hides nothing.
    EXPECT_EQ(m_heard, (Heard{"front:began", "middle:began", "middle:ended"}));
}

// Follows one finger through Began, two moves and a cancel. Claims without swallowing do not
// exclude each other: all claimants hear each phase, in the order in which they were asked.
TEST_F(EventDispatcherTest, EveryClaimantHearsTheMovesAndTheEndOfItsTouch) {
    Node* back = addNode(m_scene, 0);
    Node* front = addNode(m_scene, 1);
    listenOn(back, "back", true);
    listenOn(front, "front", true);
    listenAt(-1, "unclaimed", false);

    std::vector<Point> deltas;
    auto* recorder = EventListenerTouchOneByOne::create();
    recorder->onTouchBegan = [](Touch*) { return true; };
    recorder->onTouchMoved = [&deltas](Touch* touch) {
        deltas.push_back(touch->getDelta());
        // The start location stays where the finger went down, while the delta is measured from
        // the previous event.
        EXPECT_EQ(touch->getStartLocation(), Point(100.f, 100.f));
    };
    recorder->onTouchCancelled = [&deltas](Touch* touch) { deltas.push_back(touch->getDelta()); };
    dispatcher()->addEventListenerWithFixedPriority(recorder, 1);

    dispatcher()->dispatchTouch(TouchPhase::Began, 7, Point(100.f, 100.f));
    dispatcher()->dispatchTouch(TouchPhase::Moved, 7, Point(103.f, 98.f));
    dispatcher()->dispatchTouch(TouchPhase::Moved, 7, Point(110.f, 98.f));
    dispatcher()->dispatchTouch(TouchPhase::Cancelled, 7, Point(110.f, 98.f));
    // Events of a touch nobody claimed, or that has ended, go nowhere.
    dispatcher()->dispatchTouch(TouchPhase::Moved, 7, Point(0.f, 0.f));
    // Finger 8 has no Began, so there is no claim to deliver this to.
    dispatcher()->dispatchTouch(TouchPhase::Ended, 8, Point(0.f, 0.f));

    EXPECT_EQ(m_heard,
              (Heard{"unclaimed:began", "front:began", "back:began", "front:moved", "back:moved",
                     "front:moved", "back:moved", "front:cancelled", "back:cancelled"}));
    // From (100, 100) to (103, 98) is (3, -2), and on to (110, 98) is (7, 0). The cancel comes at
    // the same spot and so has a zero delta.
    EXPECT_EQ(deltas, (std::vector<Point>{Point(3.f, -2.f), Point(7.f, 0.f), Point(0.f, 0.f)}));
}

TEST_F(EventDispatcherTest, TwoFingersAreFollowedSeparately) {
    Node* left = addNode(m_scene);
    Node* right = addNode(m_scene);
    auto claimLeftHalf = [](Touch* touch) { return touch->getLocation().x < 50.f; };
    auto claimRightHalf = [](Touch* touch) { return touch->getLocation().x >= 50.f; };
    // The swapped-in handler claims by position and logs nothing, which is why the expected log
    // holds no began entries.
    listenOn(left, "left", false)->onTouchBegan = claimLeftHalf;
    listenOn(right, "right", false)->onTouchBegan = claimRightHalf;
    dispatcher()->dispatchTouch(TouchPhase::Began, 1, Point(10.f, 0.f));
    dispatcher()->dispatchTouch(TouchPhase::Began, 2, Point(90.f, 0.f));
    dispatcher()->dispatchTouch(TouchPhase::Ended, 2, Point(90.f, 0.f));
    dispatcher()->dispatchTouch(TouchPhase::Ended, 1, Point(10.f, 0.f));
    // The fingers are lifted in the opposite order to their landing. Each end reaches the listener
    // that claimed that finger's id, not the one that claimed last.
    EXPECT_EQ(m_heard, (Heard{"right:ended", "left:ended"}));
}

TEST_F(EventDispatcherTest, OnlyRunningNodesHearAnythingAndVisibilityDoesNotMatter) {
    // The references keep both off-stage nodes alive, because destroying a node would remove its
    // listeners and leave nothing to test.
    RefPtr<Node> detached(Node::create());
    listenOn(detached.get(), "detached", true);
    Node* hidden = addNode(m_scene);
    hidden->setVisible(false);
    listenOn(hidden, "hidden", false);
    RefPtr<Node> removed(addNode(m_scene));
    listenOn(removed.get(), "removed", true);
    // Removing without cleanup keeps the node's listeners registered. They are passed over while
    // the node is off stage and work again once it is back.
    removed->removeFromParentAndCleanup(false);
    ASSERT_FALSE(removed->isRunning());

    tap();
    EXPECT_EQ(m_heard, (Heard{"hidden:began"}));

    // Back on stage, the same listener hears again.
    m_heard.clear();
    m_scene->addChild(removed.get());
    tap();
    // The node was added again after hidden with the same z, so it is now drawn over hidden and
    // asked first.
    EXPECT_EQ(m_heard, (Heard{"removed:began", "hidden:began", "removed:ended"}));
}

TEST_F(EventDispatcherTest, ClaimantsWhoseNodeLeftTheStageHearNoMore) {
    Node* node = addNode(m_scene);
    RefPtr<Node> keep(node);
    listenOn(node, "node", true);
    dispatcher()->dispatchTouch(TouchPhase::Began, 0, Point());
    // The claim was made while the node was on stage, yet the end is withheld: being on stage is
    // checked for each event, not just at Began.
    node->removeFromParentAndCleanup(false);
    dispatcher()->dispatchTouch(TouchPhase::Ended, 0, Point());
    EXPECT_EQ(m_heard, (Heard{"node:began"}));
}

TEST_F(EventDispatcherTest, DisabledListenersAndADisabledDispatcherHearNothing) {
    auto* muted = listenOn(addNode(m_scene), "muted", true);
    muted->setEnabled(false);
    listenAt(1, "fixed", true);
    dispatcher()->setEnabled(false);
    tap();
    dispatcher()->dispatchKeyReleased(kKeyCodeBack);
    EXPECT_TRUE(m_heard.empty());
    dispatcher()->setEnabled(true);
    tap();
    // Enabling the dispatcher again does not enable the muted listener, whose own switch is still
    // off.
    EXPECT_EQ(m_heard, (Heard{"fixed:began", "fixed:ended"}));
}

// The Ended sent while disabled reaches nobody, but the claim must not survive it. Otherwise the
// later Moved would be heard, or the next Began would log a cancel first, as in the test that
// follows.
TEST_F(EventDispatcherTest, AnEndDroppedWhileDisabledDoesNotLeaveAStaleClaim) {
    listenAt(1, "fixed", true);
    dispatcher()->dispatchTouch(TouchPhase::Began, 0, Point());
    dispatcher()->setEnabled(false);
    dispatcher()->dispatchTouch(TouchPhase::Ended, 0, Point());
    dispatcher()->setEnabled(true);
    dispatcher()->dispatchTouch(TouchPhase::Moved, 0, Point());
    tap();
    EXPECT_EQ(m_heard, (Heard{"fixed:began", "fixed:began", "fixed:ended"}));
}

// A finger can have one touch at a time. When its Ended was lost, the claimants hear a cancel
// first, so each began they heard is closed before the next one.
TEST_F(EventDispatcherTest, ABeganForAFingerStillDownCancelsItsOldTouchFirst) {
    listenAt(1, "fixed", true);
    dispatcher()->dispatchTouch(TouchPhase::Began, 0, Point());
    dispatcher()->dispatchTouch(TouchPhase::Began, 0, Point());
    EXPECT_EQ(m_heard, (Heard{"fixed:began", "fixed:cancelled", "fixed:began"}));
}

// Changes made by a handler while an event is being dispatched.

TEST_F(EventDispatcherTest, AHandlerMayRemoveItsOwnNode) {
    Node* back = addNode(m_scene, 0);
    Node* front = addNode(m_scene, 1);
    listenOn(back, "back", true);
    auto* listener = listenOn(front, "front", false);
    // The handler destroys the node that its own listener is attached to while it is running.
    // Dispatch must survive that and go on to back.
    listener->onTouchBegan = [this, front](Touch*) {
        m_heard.push_back("front:began");
        front->removeFromParent();  // the last reference: the node is destroyed here
        return false;
    };
    tap();
    EXPECT_EQ(m_heard, (Heard{"front:began", "back:began", "back:ended"}));
    // The front listener went with its node, which leaves the one on back.
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, AClaimantMayRemoveItsOwnNodeWhenTheTouchEnds) {
    Node* back = addNode(m_scene, 0);
    Node* front = addNode(m_scene, 1);
    listenOn(back, "back", true);
    // Same removal as above, but while the claimants are being told of the end. The ones after
    // front must still hear theirs.
    listenOn(front, "front", true)->onTouchEnded = [this, front](Touch*) {
        m_heard.push_back("front:ended");
        front->removeFromParent();
    };
    listenAt(1, "after", true);
    tap();
    EXPECT_EQ(m_heard, (Heard{"front:began", "back:began", "after:began", "front:ended",
                              "back:ended", "after:ended"}));
}

TEST_F(EventDispatcherTest, AHandlerMayRemoveAnotherListenersNode) {
    Node* back = addNode(m_scene, 0);
    Node* front = addNode(m_scene, 1);
    listenOn(back, "back", true);
    listenOn(front, "front", false)->onTouchBegan = [this, back](Touch*) {
        m_heard.push_back("front:began");
        // Back was registered when the touch began, but it is gone before its turn comes. The
        // dispatcher has to check each listener again just before calling it.
        back->removeFromParent();
        return false;
    };
    tap();
    EXPECT_EQ(m_heard, (Heard{"front:began"}));
}

// Both new listeners would be due in the same touch, one ahead of the node and one in front of it,
// yet the touch in progress leaves them out.
TEST_F(EventDispatcherTest, ListenersAddedDuringAnEventHearFromTheNextOne) {
    Node* node = addNode(m_scene);
    bool added = false;
    listenOn(node, "node", false)->onTouchBegan = [this, &added](Touch*) {
        m_heard.push_back("node:began");
        // Adds the listeners on the first touch only, as the handler runs again on the second.
        if (!added) {
            added = true;
            listenOn(addNode(m_scene, 5), "new front", false);
            listenAt(-1, "new fixed", false);
        }
        return false;
    };
    tap();
    EXPECT_EQ(m_heard, (Heard{"node:began"}));
    m_heard.clear();
    tap();
    // From the second tap on, the new ones take their normal places: -1 before the scene graph,
    // then z 5 before z 0.
    EXPECT_EQ(m_heard, (Heard{"new fixed:began", "new front:began", "node:began"}));
}

TEST_F(EventDispatcherTest, AListenerRemovedDuringAnEventIsSkipped) {
    auto* second = listenAt(2, "second", true);
    // The first listener claims without swallowing, so second would be asked next if it had not
    // just been removed.
    listenAt(1, "first", true)->onTouchBegan = [this, second](Touch*) {
        m_heard.push_back("first:began");
        dispatcher()->removeEventListener(second);
        return true;
    };
    tap();
    EXPECT_EQ(m_heard, (Heard{"first:began", "first:ended"}));
    EXPECT_FALSE(second->isRegistered());
}

TEST_F(EventDispatcherTest, AHandlerMayReplaceItselfWhileItRuns) {
    auto* listener = listenAt(1, "fixed", true);
    listener->onTouchBegan = [this, listener](Touch*) {
        // Assigning to onTouchBegan destroys the function object stored there, while the next line
        // still uses this lambda's captured this. The dispatcher must therefore run something that
        // outlives the assignment.
        listener->onTouchBegan = [](Touch*) { return false; };
        m_heard.push_back("replaced");
        return true;
    };
    tap();
    tap();
    // The replaced handler's true still counts as a claim, hence the end. On the second tap the
    // new handler declines and logs nothing.
    EXPECT_EQ(m_heard, (Heard{"replaced", "fixed:ended"}));
}

TEST_F(EventDispatcherTest, DestroyingANodeRemovesItsListeners) {
    Node* node = addNode(m_scene);
    listenOn(node, "node", true);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    dispatcher()->dispatchTouch(TouchPhase::Began, 0, Point());
    // The scene held the last reference, so the node dies here with a touch still claimed. Its
    // listener and the claim must go with it.
    node->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    dispatcher()->dispatchTouch(TouchPhase::Ended, 0, Point());
    EXPECT_EQ(m_heard, (Heard{"node:began"}));
}

TEST_F(EventDispatcherTest, KeyListenersHearPressesAndReleasesWithTheBackKeyAsSix) {
    std::vector<std::string> keys;
    // Makes a key listener that writes the name, the action and the code to one shared list, so
    // the order between listeners shows.
    auto makeKeys = [&keys](const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [&keys, name](int code) {
            keys.push_back(name + " pressed " + std::to_string(code));
        };
        listener->onKeyReleased = [&keys, name](int code) {
            keys.push_back(name + " released " + std::to_string(code));
        };
        return listener;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(makeKeys("layer"), addNode(m_scene));
    RefPtr<Node> offStage(Node::create());
    dispatcher()->addEventListenerWithSceneGraphPriority(makeKeys("off stage"), offStage.get());
    dispatcher()->addEventListenerWithFixedPriority(makeKeys("fixed"), -1);
    // Touch listeners do not hear keys, and key listeners do not hear touches.
    listenAt(1, "touch", true);

    dispatcher()->dispatchKeyPressed(kKeyCodeBack);
    dispatcher()->dispatchKeyReleased(kKeyCodeBack);
    EXPECT_EQ(kKeyCodeBack, 6);
    // Keys follow the same order as touches, fixed -1 before the scene graph, but there is no
    // claim: both listeners hear the press and the release. The node off stage hears neither.
    EXPECT_EQ(keys, (std::vector<std::string>{"fixed pressed 6", "layer pressed 6",
                                              "fixed released 6", "layer released 6"}));
    EXPECT_TRUE(m_heard.empty());
}

TEST_F(EventDispatcherTest, NothingIsHeardWhileASceneTransitionRuns) {
    listenOn(addNode(m_scene), "old scene", true);
    listenAt(1, "fixed", true);
    int keys = 0;
    auto* keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [&keys](int) { ++keys; };
    dispatcher()->addEventListenerWithFixedPriority(keyListener, 1);

    Director* director = Director::getInstance();
    director->pushScene(TransitionFade::create(1.f, Scene::create()));
    // The transition starts in this frame. From here on the dispatcher is disabled, so even
    // fixed-priority listeners, which have no node, stay silent.
    director->mainLoop(1.f / 60.f);
    ASSERT_TRUE(director->isSceneTransitioning());
    tap();
    dispatcher()->dispatchKeyReleased(kKeyCodeBack);
    EXPECT_TRUE(m_heard.empty());
    EXPECT_EQ(keys, 0);

    // Ninety frames are 1.5 s, enough for a 1 s fade. The bound turns a transition that does not
    // end into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 90 && director->isSceneTransitioning(); ++frame) {
        director->mainLoop(1.f / 60.f);
    }
    ASSERT_FALSE(director->isSceneTransitioning());
    tap();
    dispatcher()->dispatchKeyReleased(kKeyCodeBack);
    // The first listener is silent now because its node belongs to the covered scene, which is no
    // longer running.
    EXPECT_EQ(m_heard, (Heard{"fixed:began", "fixed:ended"}));
    EXPECT_EQ(keys, 1);
}

// A layer that records the key releases it is given. It registers no listener itself, so anything
// recorded has come through the layer's own keypad switch.
class BackKeyLayer : public Layer {
public:
    static BackKeyLayer* create() {
        auto* layer = new BackKeyLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onKeyReleased(int keyCode) override { released.push_back(keyCode); }
    std::vector<int> released;
};

// A layer hears no keys until its keypad input is turned on, and none after it is turned off. Of
// the two events sent while it is on, just the release gets to onKeyReleased.
TEST_F(EventDispatcherTest, ALayerWithKeypadInputHearsKeyReleases) {
    BackKeyLayer* layer = BackKeyLayer::create();
    m_scene->addChild(layer);
    dispatcher()->dispatchKeyReleased(kKeyCodeBack);
    EXPECT_TRUE(layer->released.empty());
    layer->setKeypadEnabled(true);
    dispatcher()->dispatchKeyPressed(kKeyCodeBack);
    dispatcher()->dispatchKeyReleased(kKeyCodeBack);
    EXPECT_EQ(layer->released, std::vector<int>{kKeyCodeBack});
    layer->setKeypadEnabled(false);
    dispatcher()->dispatchKeyReleased(kKeyCodeBack);
    EXPECT_EQ(layer->released, std::vector<int>{kKeyCodeBack});
}

}  // namespace
