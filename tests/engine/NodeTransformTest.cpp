// Node transforms, bounding boxes and the drawing order of a subtree.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/NullRenderDriver.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Objects made here are autoreleased; the pool is drained after each test.
class NodeTransformTest : public ::testing::Test {
protected:
    // RefPtr locals of the test body are gone by now, so the drain can free the nodes the test
    // made.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

// For results that pass through sines, cosines or an inverse, where exact equality would fail on
// rounding. Tests compare with EXPECT_EQ where the arithmetic comes out exact.
void expectNear(const Point& actual, const Point& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void expectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-4f) {
    expectNear(actual.origin, expected.origin, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

// A local point has the anchor subtracted, is scaled, turned, and then moved to the position. For
// the quarter turn, (0, 0) minus the anchor (20, 10) is (-20, -10), which turns clockwise to (-10,
// 20) and lands on (0, 40).
TEST_F(NodeTransformTest, NodeToParentPlacesTheAnchorAtThePosition) {
    struct Case {
        const char* name;
        // A fraction of the content size, not points: (0.5, 0.5) of 40 x 20 is (20, 10).
        Point anchor;
        // The rotation is in degrees and positive values turn clockwise, so -90 carries (40, 0) to
        // (0, 40) before the move to the position.
        float scaleX, scaleY, rotation;
        // When set, the position places the bottom-left corner of the unscaled node, yet scaling
        // and turning stay about the anchor. At scale 2 the corner goes to (10 + 20 - 40, 20 + 10
        // - 20) = (-10, 10).
        bool ignoreAnchor;
        Point local;
        Point expected;
    };
    // A 40 x 20 node at (10, 20).
    const Case cases[] = {
        {"bottom-left anchor", {0.f, 0.f}, 1.f, 1.f, 0.f, false, {0.f, 0.f}, {10.f, 20.f}},
        {"centre anchor", {0.5f, 0.5f}, 1.f, 1.f, 0.f, false, {0.f, 0.f}, {-10.f, 10.f}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2.f, 2.f, 0.f, false, {0.f, 0.f}, {-30.f, 0.f}},
        {"scaled on one axis", {0.5f, 0.5f}, 1.f, -1.f, 0.f, false, {40.f, 20.f}, {30.f, 10.f}},
        {"quarter turn clockwise", {0.5f, 0.5f}, 1.f, 1.f, 90.f, false, {0.f, 0.f}, {0.f, 40.f}},
        {"half turn", {0.5f, 0.5f}, 1.f, 1.f, 180.f, false, {0.f, 0.f}, {30.f, 30.f}},
        {"three quarters", {0.f, 0.f}, 1.f, 1.f, -90.f, false, {40.f, 0.f}, {10.f, 60.f}},
        {"ignoring the anchor", {0.5f, 0.5f}, 1.f, 1.f, 0.f, true, {0.f, 0.f}, {10.f, 20.f}},
        {"ignoring the anchor, scaled",
         {0.5f, 0.5f},
         2.f,
         2.f,
         0.f,
         true,
         {0.f, 0.f},
         {-10.f, 10.f}},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        node->setContentSize(Size(40.f, 20.f));
        node->setPosition(10.f, 20.f);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        // Quarter turns are exact.
        EXPECT_EQ(node->getNodeToParentTransform().apply(c.local), c.expected);
        // The inverse must bring the expected point back to the local one, also for the mirrored
        // case with a scale of -1.
        expectNear(node->getParentToNodeTransform().apply(c.expected), c.local);
    }
}

// The parent scales by 2 and turns a quarter clockwise about its bottom-left corner, as its anchor
// is left at the default. Its content size therefore does not shift the child.
TEST_F(NodeTransformTest, NestedTransformsComposeToWorldAndBack) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100.f, 100.f);
    parent->setContentSize(Size(50.f, 50.f));
    parent->setScale(2.f);
    parent->setRotation(90.f);
    Node* child = Node::create();
    child->setContentSize(Size(5.f, 5.f));
    child->setPosition(10.f, 0.f);
    parent->addChild(child);

    // (1, 0) in the child is (11, 0) in the parent, (22, 0) scaled, (0, -22) turned.
    EXPECT_EQ(child->convertToWorldSpace(Point(1.f, 0.f)), Point(100.f, 78.f));
    expectNear(child->convertToNodeSpace(Point(100.f, 78.f)), Point(1.f, 0.f));
    // The bounding box is given in the parent's space, so the parent's scale and turn do not show
    // in it.
    EXPECT_EQ(child->getBoundingBox(), Rect(10.f, 0.f, 5.f, 5.f));
    // In the parent the child spans x 10 to 15 and y 0 to 5. Doubled that is 20 to 30 and 0 to 10;
    // turned clockwise, x runs 0 to 10 and y -30 to -20. Adding (100, 100) gives the corner (100,
    // 70).
    EXPECT_EQ(child->getWorldBoundingBox(), Rect(100.f, 70.f, 10.f, 10.f));

    // Anchors inside the chain.
    child->setAnchorPoint(Point(1.f, 1.f));
    // With the anchor at the top-right corner, the box extends left and down from the position
    // (10, 0), so its origin moves by the full size of 5 on both axes.
    EXPECT_EQ(child->getBoundingBox(), Rect(5.f, -5.f, 5.f, 5.f));
    EXPECT_EQ(child->getWorldBoundingBox(), Rect(90.f, 80.f, 10.f, 10.f));
}

// The box is aligned to the axes and must contain all four turned corners. With the anchor at the
// centre and the position left at the origin, it is symmetric about (0, 0).
TEST_F(NodeTransformTest, BoundingBoxOfATurnedNodeEnclosesItsCorners) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(10.f, 10.f));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setRotation(45.f);
    // Half the diagonal of the 10 x 10 square, about 7.07: at 45 degrees the corners lie on the
    // axes.
    const float half = 5.f * std::sqrt(2.f);
    expectNear(node->getBoundingBox(), Rect(-half, -half, 2.f * half, 2.f * half));

    node->setRotation(30.f);
    node->setScale(1.f, 2.f);
    // Half extents of a 10 x 20 box turned by 30 degrees.
    const float c = std::cos(kPi / 6.f), s = std::sin(kPi / 6.f);
    // Scaling comes before the turn, so the half extents are 5 and 10. That gives hx = 4.33 + 5 =
    // 9.33 and hy = 2.5 + 8.66 = 11.16.
    const float hx = 5.f * c + 10.f * s, hy = 5.f * s + 10.f * c;
    expectNear(node->getBoundingBox(), Rect(-hx, -hy, 2.f * hx, 2.f * hy));
}

TEST_F(NodeTransformTest, LayersAreWindowSizedAndPlacedByTheirCorner) {
    RefPtr<Layer> layer = Layer::create();
    layer->setContentSize(Size(200.f, 100.f));
    layer->setPosition(30.f, 40.f);
    // No anchor setting is touched, so this shows the default of a layer: its position is where
    // the bottom-left corner goes.
    EXPECT_EQ(layer->getBoundingBox(), Rect(30.f, 40.f, 200.f, 100.f));
    // The centre stays at (130, 90) while the size halves to 100 x 50, which puts the corner at
    // (80, 65).
    layer->setScale(0.5f);  // still about its centre
    EXPECT_EQ(layer->getBoundingBox(), Rect(80.f, 65.f, 100.f, 50.f));
}

class DrawJournalNode : public Node {
public:
    static DrawJournalNode* create(const std::string& name, std::vector<std::string>* journal) {
        auto* node = new DrawJournalNode();
        node->setName(name);
        node->m_journal = journal;
        node->autorelease();
        return node;
    }
    // Stores the arguments it receives from the traversal rather than reading the node's own
    // state, so the tests see what drawing code would be given. The journal is used without a null
    // check and must be supplied.
    void draw(Renderer&, const AffineTransform& world, uint8_t opacity) override {
        // std::to_string takes the byte as an integer and yields "128"; streaming a uint8_t would
        // print a character instead.
        m_journal->push_back(getName() + "@" + std::to_string(opacity));
        m_lastWorld = world;
    }
    AffineTransform m_lastWorld;

private:
    std::vector<std::string>* m_journal = nullptr;
};

// Children with negative z are drawn before their parent and the others after it, and the rule
// repeats at each level. So "behind" and its child come before root, and "leaf" comes before
// "faint", although both of these follow root.
TEST_F(NodeTransformTest, DrawsNegativeZBelowTheParentSkipsHiddenSubtreesAndCascadesOpacity) {
    std::vector<std::string> journal;
    RefPtr<DrawJournalNode> root = DrawJournalNode::create("root", &journal);
    root->setOpacity(128);
    auto add = [&](Node* parent, const std::string& name, int z) {
        DrawJournalNode* node = DrawJournalNode::create(name, &journal);
        parent->addChild(node, z);
        return node;
    };
    // Added first but drawn last, because its z is the highest.
    add(root.get(), "front", 1);
    DrawJournalNode* behind = add(root.get(), "behind", -1);
    add(behind, "behind.child", 0);
    DrawJournalNode* hidden = add(root.get(), "hidden", 0);
    add(hidden, "hidden.child", 0);
    // Only the parent is hidden; its child stays visible itself, yet must be missing from the
    // journal as well.
    hidden->setVisible(false);
    DrawJournalNode* faint = add(root.get(), "faint", 0);
    // Under root at 128 this is drawn with 128 * 128 / 255 = 64, and the fully opaque leaf below
    // it takes over the same 64.
    faint->setOpacity(128);
    faint->setPosition(5.f, 6.f);
    DrawJournalNode* leaf = add(faint, "leaf", -5);
    leaf->setPosition(1.f, 1.f);

    // A null driver is enough, as the draw override above ignores the renderer and nothing is read
    // back.
    Renderer renderer(std::make_unique<NullRenderDriver>());
    root->visit(renderer, AffineTransform::translation(100.f, 0.f), 255);
    EXPECT_EQ(journal, (std::vector<std::string>{"behind@128", "behind.child@128", "root@128",
                                                 "leaf@64", "faint@64", "front@128"}));
    // The offsets add up along the path: 100 + 5 + 1 = 106 and 0 + 6 + 1 = 7.
    EXPECT_EQ(leaf->m_lastWorld.apply(Point::zero()), Point(106.f, 7.f));
}

TEST_F(NodeTransformTest, ANodeThatDoesNotCascadePassesOnTheOpacityItWasGiven) {
    std::vector<std::string> journal;
    RefPtr<DrawJournalNode> root = DrawJournalNode::create("root", &journal);
    root->setOpacity(128);
    DrawJournalNode* gate = DrawJournalNode::create("gate", &journal);
    gate->setOpacity(64);
    // The gate is drawn with its own 64 applied, 128 * 64 / 255 = 32, but hands its children the
    // 128 it received.
    gate->setCascadeOpacityEnabled(false);
    root->addChild(gate);
    DrawJournalNode* innerGate = DrawJournalNode::create("innerGate", &journal);
    // Its own opacity is 0, yet it must still be visited: it passes on 128, so leaf and faint
    // below it are visible. Skipping a subtree because its top node is transparent would lose
    // them.
    innerGate->setOpacity(0);
    innerGate->setCascadeOpacityEnabled(false);
    gate->addChild(innerGate);
    DrawJournalNode* leaf = DrawJournalNode::create("leaf", &journal);
    innerGate->addChild(leaf);
    DrawJournalNode* faint = DrawJournalNode::create("faint", &journal);
    faint->setOpacity(128);
    leaf->addChild(faint);

    Renderer renderer(std::make_unique<NullRenderDriver>());
    root->visit(renderer, AffineTransform::identity(), 255);
    EXPECT_EQ(journal, (std::vector<std::string>{"root@128", "gate@32", "innerGate@0", "leaf@128",
                                                 "faint@64"}));
    // What is drawn and what is reported agree.
    std::vector<std::string> reported;
    for (const Node* node :
         {static_cast<Node*>(root.get()), static_cast<Node*>(gate), static_cast<Node*>(innerGate),
          static_cast<Node*>(leaf), static_cast<Node*>(faint)}) {
        reported.push_back(node->getName() + "@" + std::to_string(node->getDisplayedOpacity()));
    }
    // getDisplayedOpacity() has to follow the same cascade rule as visit(). The visit starts at
    // 255, so it adds no fading that the nodes do not know about.
    EXPECT_EQ(reported, journal);
}

}  // namespace
