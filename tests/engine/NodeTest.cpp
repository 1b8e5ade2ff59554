/*
 * Exercises the node tree through its public calls: child order and lookup, refused additions,
 * lifecycle callbacks, ownership, opacity and key input. Recording subclasses write what happens
 * to them into a journal, a counter or a key list, and the tests compare that record with an exact
 * expected sequence. The fixture collects log lines of warning level and above, and resets the
 * shared director after each test, so no running scene carries over. Tests that need running nodes
 * hand a scene to the director first, since callbacks and key delivery depend on it.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Scene;

namespace {

// Records its lifecycle calls into a shared journal, and counts its own destruction.
class JournalNode : public Node {
public:
    // The node comes back autoreleased, so a parent or a RefPtr has to hold it if it must outlive
    // the next pool drain. Both pointers are borrowed: the journal and the counter must stay valid
    // until the node is destroyed.
    static JournalNode* create(const std::string& name, std::vector<std::string>* journal,
                               int* destroyed = nullptr) {
        auto* node = new JournalNode();
        node->setName(name);
        node->m_journal = journal;
        node->m_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~JournalNode() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }
    void onEnter() override {
        // Noted before the base call, because the base call passes the event on to the children.
        // Swapping the two lines would journal "a1" ahead of "a" and break the parent-first
        // sequences expected below. The other overrides keep the same order.
        note("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }

private:
    // A null journal turns recording off, which the destruction test uses because it only counts.
    void note(const char* what) {
        if (m_journal) {
            m_journal->push_back(std::string(what) + ":" + getName());
        }
    }
    std::vector<std::string>* m_journal = nullptr;
    int* m_destroyed = nullptr;
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture by pointer, so it has to be replaced before the fixture
        // goes away; TearDown does that.
        engine::setLogSink(
            [this](const char*, engine::LogPriority priority, const std::string& line) {
                // Warnings are collected too, not only errors, so a count taken from m_errors
                // covers both.
                if (priority >= engine::LogPriority::Warn) {
                    m_errors.push_back(line);
                }
            });
    }
    void TearDown() override {
        // The reset comes first, while the sink still points at a live fixture, so anything logged
        // as nodes are torn down has somewhere to go. Only then is the sink dropped.
        Director::getInstance()->reset();
        engine::setLogSink({});
    }

    // Lists names in the order getChildren() yields them, so comparing the result checks the sort
    // order as well as the membership.
    static std::vector<std::string> names(const Node* parent) {
        std::vector<std::string> result;
        for (const Node* child : parent->getChildren()) {
            result.push_back(child->getName());
        }
        return result;
    }
    static Node* named(const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }

    std::vector<std::string> m_errors;
    // Outlives the nodes, which may still write to it while the director is reset.
    std::vector<std::string> m_journal;
};

// The z-order decides first and arrival breaks ties. Here d (-1) leads, b and e (both 0) follow in
// the order they were added, then a and c (both 1), although "a" was added first of all.
TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 0);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

    // Reordering counts as a new arrival: "a" now comes after "c" among the z = 1 children.
    parent->reorderChild(parent->getChildByName("a"), 1);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "b", "e", "c", "a"}));

    // Setting the z-order a node already has changes nothing.
    parent->getChildByName("b")->setLocalZOrder(0);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "b", "e", "c", "a"}));

    // Raised for a drag and lowered again, a child ends up last among its equals.
    Node* b = parent->getChildByName("b");
    // This z is above that of each sibling, so "b" moves to the very end of the list.
    b->setLocalZOrder(32767);
    EXPECT_EQ(names(parent).back(), "b");
    // Coming back to 0 is a real change of z, so it counts as a new arrival: "b" now stands after
    // "e", whereas before the drag it stood ahead of it.
    b->setLocalZOrder(0);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "e", "b", "c", "a"}));
}

TEST_F(NodeTest, TagsAndNamesFindAndRemoveChildren) {
    Node* parent = Node::create();
    Node* tagged = named("tagged");
    // The third argument is the tag. Both children share z 0, so the lookups cannot depend on the
    // drawing order.
    parent->addChild(tagged, 0, 7);
    parent->addChild(named("other"), 0, 8);
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(tagged->getTag(), 7);
    EXPECT_EQ(parent->getChildByName("other")->getTag(), 8);
    // A failed lookup by tag or by name gives null, so callers have to check before using the
    // result.
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeChildByTag(7);  // nothing left to remove: no effect
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Each of the four bad additions must log exactly one line and leave both sides as they were. The
// valid link from root to child, made first, has to survive them all.
TEST_F(NodeTest, RefusesChildrenThatWouldBreakTheTree) {
    RefPtr<Node> root = Node::create();
    RefPtr<Node> child = Node::create();
    RefPtr<Node> other = Node::create();
    root->addChild(child.get());

    root->addChild(nullptr);
    other->addChild(child.get());  // already has a parent
    // Root has no parent, so the rule about already having one does not stop this call. It takes a
    // walk up from child to find root among its ancestors.
    child->addChild(root.get());   // would be its own ancestor
    child->addChild(child.get());

    EXPECT_EQ(m_errors.size(), 4u);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

// Events run in passes over the whole subtree, parent before child and siblings in order. Entering
// is complete for a, a1 and b before the first "finish" is sent, and leaving likewise runs
// exitStart, exit and cleanup as three separate passes.
TEST_F(NodeTest, LifecycleRunsParentFirstThroughTheTree) {
    Scene* scene = Scene::create();
    Node* a = JournalNode::create("a", &m_journal);
    a->addChild(JournalNode::create("a1", &m_journal));
    scene->addChild(a);
    scene->addChild(JournalNode::create("b", &m_journal));

    // The scene is entered within this call, so the journal can be compared straight away without
    // running a frame.
    Director::getInstance()->runWithScene(scene);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"enter:a", "enter:a1", "enter:b", "finish:a",
                                                   "finish:a1", "finish:b"}));
    EXPECT_TRUE(a->isRunning());

    // Emptied so that the next comparison sees only the events of the removal.
    m_journal.clear();
    a->removeFromParentAndCleanup(true);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"exitStart:a", "exitStart:a1", "exit:a",
                                                   "exit:a1", "cleanup:a", "cleanup:a1"}));
}

TEST_F(NodeTest, NodeAddedToARunningParentEntersAndFinishesAtOnce) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);

    Node* late = JournalNode::create("late", &m_journal);
    // The inner node is attached while its parent is still off stage, so nothing is journalled
    // until the pair joins the running scene.
    late->addChild(JournalNode::create("inner", &m_journal));
    scene->addChild(late);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"enter:late", "enter:inner", "finish:late",
                                                   "finish:inner"}));
    EXPECT_TRUE(late->isRunning());
    EXPECT_TRUE(late->isTransitionFinished());

    // Removed without clean-up it leaves but is not cleaned up.
    m_journal.clear();
    // Holds a reference across the removal, as the scene gives up its own and isRunning() is still
    // called on the node afterwards.
    RefPtr<Node> kept(late);
    late->removeFromParentAndCleanup(false);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"exitStart:late", "exitStart:inner", "exit:late",
                                                   "exit:inner"}));
    EXPECT_FALSE(late->isRunning());
}

// Checks ownership in two steps. Draining the pool removes its references while the parent still
// lives, so a count of 0 shows that the parent holds its own. Leaving the block destroys the
// parent, which releases x and y and brings the count to 2.
TEST_F(NodeTest, ParentReleasesItsChildrenWhenDestroyed) {
    int destroyed = 0;
    {
        RefPtr<Node> parent = Node::create();
        parent->addChild(JournalNode::create("x", nullptr, &destroyed));
        parent->addChild(JournalNode::create("y", nullptr, &destroyed));
        // Without this drain the pool would still hold the nodes at the end of the block, and the
        // count would stay at 0 there.
        engine::AutoreleasePool::getInstance().drain();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
}

// A child that removes itself (again) while it leaves the stage.
class SelfRemovingNode : public Node {
public:
    static SelfRemovingNode* create() {
        auto* node = new SelfRemovingNode();
        node->autorelease();
        return node;
    }
    // Calls back into the parent's removal while that parent is already taking this node out. The
    // base exit runs first, so the node has left the stage before the second request.
    void onExit() override {
        Node::onExit();
        removeFromParent();
    }
};

TEST_F(NodeTest, ChildRemovingItselfWhileLeavingIsRemovedOnce) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(SelfRemovingNode::create());
    scene->addChild(SelfRemovingNode::create());
    scene->addChild(Node::create());

    // The nested request must not take out a second child: 3 children become 2, not 1.
    scene->removeChild(scene->getChildren()[0]);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    // One self-removing node and the plain one remain, so the child list is asked to change while
    // it is being emptied.
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Displayed opacity is the node's own value times its parent's displayed one, over 255. The leaf
// gets 128 * 128 / 255 = 64, and the later change of root to 0 reaches it through middle.
TEST_F(NodeTest, DisplayedOpacityCascadesFromTheParents) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(128);
    middle->setOpacity(255);
    leaf->setOpacity(128);
    EXPECT_EQ(middle->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    root->setOpacity(0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
}

TEST_F(NodeTest, ColourLayersKeepTheirFillAlphaToThemselvesOtherNodesCascade) {
    Node* root = Node::create();
    root->setOpacity(128);
    // The alpha of the fill acts as the layer's own opacity: under a root at 128 it is displayed
    // as 150 * 128 / 255 = 75.
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 150});
    Node* onDim = Node::create();
    root->addChild(dim);
    dim->addChild(onDim);
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    EXPECT_TRUE(engine::Layer::create()->isCascadeOpacityEnabled());
    EXPECT_FALSE(dim->isCascadeOpacityEnabled());
    EXPECT_EQ(dim->getDisplayedOpacity(), 75);
    // What lies on the dim is faded by the dim's parent only.
    EXPECT_EQ(onDim->getDisplayedOpacity(), 128);
    // With cascading switched on, the child at full opacity takes over the layer's 75 instead of
    // the 128 handed down by root. The switch takes effect on children already attached.
    dim->setCascadeOpacityEnabled(true);
    EXPECT_EQ(onDim->getDisplayedOpacity(), 75);
}

class KeyLayer : public engine::Layer {
public:
    static KeyLayer* create() {
        auto* layer = new KeyLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Records releases only; a key press leaves no entry.
    void onKeyReleased(int keyCode) override { keys.push_back(keyCode); }
    std::vector<int> keys;
};

// Keys are heard only while the layer is both enabled and running. Of the releases sent, the first
// comes before it is on the scene, 7 while it is disabled and 9 after it has left, so just the
// second back key and 8 are recorded.
TEST_F(NodeTest, LayerWithKeysEnabledHearsKeyReleasesWhileRunning) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    engine::EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    RefPtr<KeyLayer> layer = KeyLayer::create();
    layer->setKeypadEnabled(true);
    dispatcher->dispatchKeyReleased(engine::kKeyCodeBack);  // not running yet
    scene->addChild(layer.get());
    dispatcher->dispatchKeyPressed(engine::kKeyCodeBack);
    dispatcher->dispatchKeyReleased(engine::kKeyCodeBack);
    layer->setKeypadEnabled(false);
    dispatcher->dispatchKeyReleased(7);
    layer->setKeypadEnabled(true);
    dispatcher->dispatchKeyReleased(8);
    layer->removeFromParentAndCleanup(false);
    dispatcher->dispatchKeyReleased(9);
    EXPECT_EQ(layer->keys, (std::vector<int>{engine::kKeyCodeBack, 8}));
}

// Clean-up takes the key listener away; the layer must hear keys again once it is back on a
// running scene, whether it is enabled again or was left enabled.
TEST_F(NodeTest, ALayerCleanedUpAndAddedAgainHearsKeysAgain) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    engine::EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    RefPtr<KeyLayer> layer = KeyLayer::create();
    layer->setKeypadEnabled(true);
    scene->addChild(layer.get());

    // Clean-up drops the listener but leaves the enabled flag set, so adding the layer again is
    // enough for key 1 to arrive.
    layer->removeFromParentAndCleanup(true);
    EXPECT_TRUE(layer->isKeypadEnabled());
    scene->addChild(layer.get());
    dispatcher->dispatchKeyReleased(1);

    layer->removeFromParentAndCleanup(true);
    // Enabling off stage must not make the layer hear keys early: 2 is missed, and 3 arrives once
    // it is on the scene again.
    layer->setKeypadEnabled(true);
    dispatcher->dispatchKeyReleased(2);  // not running
    scene->addChild(layer.get());
    dispatcher->dispatchKeyReleased(3);

    // Cleaned up while still running on the scene, with the flag already true. Enabling has to
    // register again although the flag does not change; skipping an unchanged value would lose key
    // 4.
    layer->cleanup();
    layer->setKeypadEnabled(true);
    dispatcher->dispatchKeyReleased(4);
    // Entering again while registered adds no second listener.
    layer->removeFromParentAndCleanup(false);
    scene->addChild(layer.get());
    dispatcher->dispatchKeyReleased(5);

    layer->removeFromParentAndCleanup(true);
    // Disabled while off stage, so entering the scene again must not bring the listener back, and
    // 6 is not recorded. A doubled listener would have shown up as a repeated 5.
    layer->setKeypadEnabled(false);
    scene->addChild(layer.get());
    dispatcher->dispatchKeyReleased(6);
    EXPECT_EQ(layer->keys, (std::vector<int>{1, 3, 4, 5}));
}

}  // namespace
