/*
 * Keeps the scene tree and runs it: nodes own their children by reference count, and placement,
 * opacity and lifecycle pass from parent to child. Adding or reordering a child marks the list
 * dirty, and it is sorted again when next read or drawn. A running parent takes a new child
 * through onEnter as it is added, and removal runs the exit calls and clean-up before the parent
 * link is cut and the reference dropped. Actions and call-backs live in the Director's managers
 * with the node as target; onEnter resumes them, onExit pauses them, and cleanup or the destructor
 * removes them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/ProgramState.h"

namespace engine {

namespace {

// Shared by all nodes so that "arrived later" means the same thing in every parent.
uint64_t s_globalOrderOfArrival = 0;

// The key is the same for all nodes because entries are told apart by key and target together;
// scheduleUpdate and unscheduleUpdate must both use it.
const char* const kUpdateKey = "engine.node.update";

// Adding 127 before the division rounds to the nearest step, and 255 acts as exactly one: 255 with
// 128 gives 128, while 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

// Exact at multiples of 90 degrees, so that quarter turns map grid points onto grid points.
void sinCosDegrees(float degrees, float& sine, float& cosine) {
    // fmod keeps the sign of its argument, so -90 stays -90 here and becomes 270 below; the
    // quarter-turn tests then need only the range from 0 up.
    double turn = std::fmod(static_cast<double>(degrees), 360.0);
    if (turn < 0.0) {
        turn += 360.0;
    }
    // Exact comparison works because fmod adds no rounding error and whole multiples of 90 of
    // ordinary size are exact in a float. Going through radians would leave a tiny non-zero cosine
    // at 90 degrees.
    if (turn == 0.0) {
        sine = 0.f, cosine = 1.f;
    } else if (turn == 90.0) {
        sine = 1.f, cosine = 0.f;
    } else if (turn == 180.0) {
        sine = 0.f, cosine = -1.f;
    } else if (turn == 270.0) {
        sine = -1.f, cosine = 0.f;
    } else {
        const double radians = turn * 3.14159265358979323846 / 180.0;
        sine = static_cast<float>(std::sin(radians));
        cosine = static_cast<float>(std::cos(radians));
    }
}

// Lifecycle calls can add and remove children; they walk a retained copy of the list.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

}  // namespace

namespace {
size_t s_liveNodes = 0;
}

size_t Node::getLiveCount() {
    return s_liveNodes;
}

Node::Node() {
    ++s_liveNodes;
}

// The managers hold this node as a bare target, so their entries must go before the memory does.
// Children get neither onExit nor cleanup here: each loses its parent link and the reference taken
// in insertChild, so one held elsewhere lives on without a parent. The list is swapped out first,
// so it is already empty while the releases run.
Node::~Node() {
    --s_liveNodes;
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<Node*> children;
    children.swap(m_children);
    for (Node* child : children) {
        child->m_parent = nullptr;
        child->release();
    }
}

// The centre anchor serves only as the pivot. In an 800 by 600 window the anchor is (400, 300),
// which getNodeToParentTransform adds back to the position, so a node at (0, 0) keeps its corner
// there and still turns about the middle.
void Node::fillWindow() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

Node* Node::create() {
    auto* node = new Node();
    return autoreleaseIf(node, node->init());
}

bool Node::init() {
    return true;
}

void Node::setPosition(const Point& position) {
    m_position = position;
}

void Node::setAnchorPoint(const Point& anchor) {
    m_anchorPoint = anchor;
}

Point Node::getAnchorPointInPoints() const {
    return Point(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}

void Node::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

void Node::setScaleX(float scaleX) {
    m_scaleX = scaleX;
}

void Node::setScaleY(float scaleY) {
    m_scaleY = scaleY;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
}

void Node::setVisible(bool visible) {
    m_visible = visible;
}

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
}

// Worked out on demand by climbing the parents, so setOpacity has nothing to push down to
// children. With a cascading parent at 128 under nothing else, a child at 128 shows at 64; if the
// parent does not cascade, the child shows at 128.
uint8_t Node::getDisplayedOpacity() const {
    return multiplyOpacity(m_opacity, getInheritedOpacity());
}

uint8_t Node::getInheritedOpacity() const {
    if (!m_parent) {
        return 255;
    }
    // A parent that does not cascade leaves out only its own opacity; what it inherited from
    // further up still reaches the child. visit applies the same rule on the way down, and the two
    // must stay in step.
    return m_parent->m_cascadeOpacityEnabled ? m_parent->getDisplayedOpacity()
                                             : m_parent->getInheritedOpacity();
}

void Node::setColor(const Color3B& color) {
    m_color = color;
}

// Children

namespace {

// The walk starts at the parent itself, so adding a node to itself is refused too. A cycle would
// leave the loops that climb m_parent, and the recursive calls that go down the tree, without an
// end.
bool canAdopt(const Node* parent, const Node* child) {
    if (!child) {
        logError("Node: refused to add a null child");
        return false;
    }
    if (child->getParent()) {
        logError("Node: refused to add a child that already has a parent");
        return false;
    }
    for (const Node* ancestor = parent; ancestor; ancestor = ancestor->getParent()) {
        if (ancestor == child) {
            logError("Node: refused to add a node beneath itself");
            return false;
        }
    }
    return true;
}

}  // namespace

// Null is tested here as well as in canAdopt because the child's own z-order is read before the
// next overload is reached.
void Node::addChild(Node* child) {
    if (!child) {
        logError("Node: refused to add a null child");
        return;
    }
    addChild(child, child->m_localZOrder);
}

// The check comes before the tag is written, so a refused child keeps the tag it had.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(this, child)) {
        return;
    }
    child->m_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!canAdopt(this, child)) {
        return;
    }
    // The child is linked in before onEnter, so its onEnter can already use its parent and
    // siblings.
    insertChild(child, localZOrder);
    if (m_running) {
        // onEnter may remove the child again and drop the list's reference; this one keeps it
        // valid for the tests that follow.
        RefPtr<Node> hold(child);
        child->onEnter();
        // A child joining a settled parent has nothing left to wait for.
        if (m_transitionFinished && child->m_parent == this && child->m_running &&
            !child->m_transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Makes no checks of its own, so callers must run canAdopt first. The retain is matched by one
// release in removeChild, removeAllChildrenWithCleanup or the destructor.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    m_children.push_back(child);
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++s_globalOrderOfArrival;
    child->m_parent = this;
    m_childrenDirty = true;
}

// Const because reading the children may trigger it; the list and the flag are mutable for that
// reason. std::sort does not keep ties in order by itself, but arrival numbers are unique, so no
// two children compare equal.
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) {
        return;
    }
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// Returns the live list, not a copy. Adding or removing a child while looping over it invalidates
// the iterators, which is why the lifecycle methods go through snapshot.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return m_children;
}

// Looks at direct children only; when several share the tag, the first in drawing order is
// returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

namespace {

// Takes a child that is already out of its parent's list through leaving and clean-up.
void detach(Node* child, bool cleanup) {
    // The parent link is still set during these calls, so a node can reach its old parent from
    // onExit, and canAdopt refuses to add it elsewhere until removal is complete. A node that is
    // not running skips the exit calls but is still cleaned up.
    if (child->isRunning()) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
}

}  // namespace

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        return;
    }
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return;
    }
    // Out of the list first: a re-entrant removal from onExit then finds nothing to do.
    m_children.erase(it);
    detach(child, cleanup);
    child->m_parent = nullptr;
    // Released last, since this may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log(kGameLogTag, LogPriority::Debug, "Node: no child with tag %d to remove", tag);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Swapping first lets call-backs see an empty list; a child they add goes into the new list
    // and is not removed by this loop.
    children.swap(m_children);
    for (Node* child : children) {
        detach(child, cleanup);
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        // The parent's reference may be the last one, so this node may be gone when the call
        // returns; touch no member after it.
        m_parent->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) {
        logError("Node: refused to reorder a node that is not a child");
        return;
    }
    child->m_localZOrder = localZOrder;
    // A fresh arrival number puts the child last among equals even if its z-order is unchanged.
    // With A and B both at 0, reorderChild(A, 0) draws A after B, whereas A's setLocalZOrder(0)
    // returns early and changes nothing.
    child->m_orderOfArrival = ++s_globalOrderOfArrival;
    m_childrenDirty = true;
}

void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder == m_localZOrder) {
        return;
    }
    if (m_parent) {
        m_parent->reorderChild(this, localZOrder);
    } else {
        m_localZOrder = localZOrder;
    }
}

// Lifecycle

void Node::onEnter() {
    // Set before the children are visited, so that a child added by some onEnter below is entered
    // by addChild itself; the m_running test in the loop then keeps it from entering twice.
    m_running = true;
    m_transitionFinished = false;
    resume();
    for (const auto& child : snapshot(getChildren())) {
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set first for the same reason as m_running in onEnter: addChild finishes late arrivals
    // itself, and the loop skips those already finished.
    m_transitionFinished = true;
    for (const auto& child : snapshot(getChildren())) {
        if (child->m_parent == this && child->m_running && !child->m_transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    for (const auto& child : snapshot(getChildren())) {
        if (child->m_parent == this && child->m_running) {
            child->onExitTransitionDidStart();
        }
    }
}

// Clears m_running before the children leave, so a child added during the exit is not entered by
// addChild. The parent test skips nodes that an earlier sibling's onExit removed.
void Node::onExit() {
    pause();
    m_running = false;
    m_transitionFinished = false;
    for (const auto& child : snapshot(getChildren())) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

// Runs whether or not the node is running, and also drops its event listeners. A node removed
// without cleanup keeps its actions and call-backs, paused by onExit, and can resume them on
// re-entry.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (const auto& child : snapshot(getChildren())) {
        if (child->m_parent == this) {
            child->cleanup();
        }
    }
}

// Transforms

AffineTransform Node::getNodeToParentTransform() const {
    const Point anchor = getAnchorPointInPoints();
    float x = m_position.x;
    float y = m_position.y;
    // Moves the anchor's target so that, unscaled and unrotated, the bottom-left corner lands on
    // the position.
    if (m_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    float sine = 0.f;
    float cosine = 1.f;
    sinCosDegrees(m_rotation, sine, cosine);
    // Clockwise rotation in a y-up space, after scaling about the anchor.
    AffineTransform t;
    t.a = cosine * m_scaleX;
    t.b = -sine * m_scaleX;
    t.c = sine * m_scaleY;
    t.d = cosine * m_scaleY;
    // Chosen so that the anchor maps exactly to (x, y). For 100 by 50 content anchored at its
    // centre, scale 2, no rotation and position (200, 100), tx is 200 - 2 * 50 = 100 and ty is 100
    // - 2 * 25 = 50; the anchor then lands at 2 * 50 + 100 = 200 across.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

// The determinant is scaleX times scaleY, so a true inverse exists only while neither scale is
// zero.
AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        // The ancestor goes on the left, the same order visit uses, so the node's own transform
        // applies first and the root's last.
        t = ancestor->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Covers this node's own content size only; children that stick out do not enlarge it.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Point::zero(), m_contentSize));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(Point::zero(), m_contentSize));
}

// Actions

Action* Node::runAction(Action* action) {
    // The last argument adds the action paused when the node is not running; the resume in onEnter
    // sets it going.
    actionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action, this);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// Scheduled call-backs

void Node::scheduleUpdate() {
    // The lambda captures a bare pointer on purpose of ownership: a counted one would keep the
    // node alive for as long as it was scheduled. The hold inside lasts for one call, so update
    // may remove the node.
    scheduler()->schedule(
        [this](float dt) {
            RefPtr<Node> hold(this);
            update(dt);
        },
        this, kUpdateKey, 0.f, !m_running);
}

void Node::unscheduleUpdate() {
    scheduler()->unschedule(kUpdateKey, this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval) {
    schedule(std::move(callback), key, interval, Scheduler::kRepeatForever, 0.f);
}

// The other schedule overload and scheduleOnce end here, so the test for an empty call-back covers
// them all.
void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    if (!callback) {
        logError("Node: refused to schedule '%s' without a call-back", key.c_str());
        return;
    }
    // The node outlives its own call-back even if the call-back removes it.
    scheduler()->schedule(
        [this, callback = std::move(callback)](float dt) {
            RefPtr<Node> hold(this);
            callback(dt);
        },
        this, key, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

// The scheduler takes a non-const target; the cast only lets this const query pass itself as the
// key.
bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// Drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform,
                 uint8_t parentOpacity) {
    // Returning here hides the whole subtree, not just this node.
    if (!m_visible) {
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    const uint8_t opacity = multiplyOpacity(m_opacity, parentOpacity);
    // At opacity 128 under a parent passing 255, this node draws at 128; its children receive 128
    // if it cascades and 255 if not.
    const uint8_t childOpacity = m_cascadeOpacityEnabled ? opacity : parentOpacity;
    sortChildrenIfNeeded();
    size_t i = 0;
    // Relies on the sort just above: children at -1, 0 and 2 draw as -1, this node, 0, 2. Indexing
    // with a fresh size test each pass, rather than iterators, stays in bounds if a visit changes
    // the list.
    for (; i < m_children.size(); ++i) {
        Node* child = m_children[i];
        if (child->m_localZOrder >= 0) {
            break;
        }
        // Keeps the child alive through its own visit, even if that removes it from the list.
        RefPtr<Node> hold(child);
        child->visit(renderer, world, childOpacity);
    }
    draw(renderer, world, opacity);
    for (; i < m_children.size(); ++i) {
        RefPtr<Node> hold(m_children[i]);
        hold->visit(renderer, world, childOpacity);
    }
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

void Node::setProgramState(ProgramState* state) {
    m_programState = state;
}

// Replaces whatever state a descendant had of its own; passing null puts the whole subtree back on
// the renderer's defaults.
void Node::setProgramStateRecursively(ProgramState* state) {
    setProgramState(state);
    for (Node* child : getChildren()) {
        child->setProgramStateRecursively(state);
    }
}

}  // namespace engine
