/*
 * Moves a container node under a fixed viewport. A touch that starts inside the view stops
 * whatever is moving, each move shifts the container by the finger's distance and keeps that
 * distance as the speed, and the release either starts a glide or eases the container back into
 * range. Glides and timed moves run as two separately keyed schedules. Both, like the finger,
 * place the container through applyOffset, which also tells the delegate.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

namespace {

// Each motion has its own key, so either can be stopped or asked about without touching the other.
constexpr const char* kDecelerateKey = "ScrollView.decelerate";
constexpr const char* kAnimateKey = "ScrollView.animate";
// Below this speed (points per 1/60 s) a glide is over.
constexpr float kStopSpeed = 0.5f;

// A positive minimum means the content is smaller than the view, so there is a single resting
// place and no range. With a view 300 high and content 200 high the minimum is 100, and resting
// there puts the content's top at the view's top. With content 500 high the minimum is -200, so
// -250 becomes -200 and 30 becomes 0.
float clampAxis(float value, float minimum, bool restAtMinimum) {
    if (minimum > 0.f)
        return restAtMinimum ? minimum : 0.f;
    return clampf(value, minimum, 0.f);
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    return autoreleaseIf(view, view->initWithViewSize(viewSize, container));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init())
        return false;
    // Placed by its bottom-left corner, like a layer.
    setIgnoreAnchorPointForPosition(true);
    if (!container)
        container = Node::create();
    if (!container)
        return false;
    m_container = container;
    // The offset is the container's position, so that position has to mean its bottom-left corner.
    // A container that ignores its anchor already works that way; for others the anchor is moved
    // to the corner.
    if (!m_container->isIgnoreAnchorPointForPosition()) {
        m_container->setAnchorPoint(Point(0.f, 0.f));
    }
    m_container->setPosition(Point(0.f, 0.f));
    addChild(m_container);
    setViewSize(viewSize);

    // The listener has to exist before setTouchEnabled, which uses it without a null check.
    m_listener = EventListenerTouchOneByOne::createFor(this);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // The base version is named because the override here resizes the container, not the view.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container)
        m_container->setContentSize(size);
}

// Enabling twice registers the listener once. Disabling also forgets the tracked finger, so its
// later moves and release are ignored; a glide already running goes on.
void ScrollView::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled && !m_listener->isRegistered()) {
        dispatcher->addEventListenerWithSceneGraphPriority(m_listener.get(), this);
    } else if (!enabled) {
        dispatcher->removeEventListener(m_listener.get());
        m_trackedTouchId.reset();
    }
}

Point ScrollView::getContentOffset() const {
    return m_container->getPosition();
}

// The container's scale counts: a view 300 wide over content 250 wide at scale 2 gives 300 - 500 =
// -200.
Point ScrollView::getMinContainerOffset() const {
    const Size& content = m_container->getContentSize();
    return Point(m_viewSize.width - content.width * m_container->getScaleX(),
                 m_viewSize.height - content.height * m_container->getScaleY());
}

// An axis that does not scroll keeps the value it was given, even one out of range.
Point ScrollView::clampedOffset(const Point& offset) const {
    const Point minimum = getMinContainerOffset();
    Point clamped = offset;
    if (scrollsHorizontally())
        clamped.x = clampAxis(offset.x, minimum.x, false);
    if (scrollsVertically())
        clamped.y = clampAxis(offset.y, minimum.y, true);
    return clamped;
}

void ScrollView::applyOffset(const Point& offset) {
    m_container->setPosition(offset);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

bool ScrollView::isDecelerating() const {
    return isScheduled(kDecelerateKey);
}

bool ScrollView::isAnimating() const {
    return isScheduled(kAnimateKey);
}

void ScrollView::stopMotion() {
    unschedule(kDecelerateKey);
    unschedule(kAnimateKey);
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kRelocateDuration);
        return;
    }
    // A glide or animation left running would move the container away again on its next step.
    stopMotion();
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float duration) {
    stopMotion();
    // Written as a negation so that NaN is caught along with zero and negative durations; animate
    // divides by this value.
    if (!(duration > 0.f)) {
        applyOffset(offset);
        return;
    }
    m_animationFrom = getContentOffset();
    m_animationTo = offset;
    m_animationDuration = duration;
    m_animationElapsed = 0.f;
    schedule([this](float dt) { animate(dt); }, kAnimateKey);
}

void ScrollView::animate(float dt) {
    m_animationElapsed += dt;
    // Capped at 1, so a long frame lands on the target and not beyond it. Going from 0 to -100 in
    // 0.15 s, 0.06 s elapsed gives t = 0.4 and an offset of -40.
    const float t = std::min(1.f, m_animationElapsed / m_animationDuration);
    // Unscheduled before the delegate is told, so an animation it starts from that call is not
    // removed here.
    if (t >= 1.f)
        unschedule(kAnimateKey);
    applyOffset(m_animationFrom + (m_animationTo - m_animationFrom) * t);
}

void ScrollView::relocate() {
    const Point offset = getContentOffset();
    const Point target = clampedOffset(offset);
    if (target != offset)
        setContentOffsetInDuration(target, kRelocateDuration);
}

void ScrollView::decelerate(float dt) {
    // Speed is kept per 1/60 s, so a step of 1/30 s counts as two frames: a speed of 10 moves the
    // content 20 points and drops to 10 * 0.95 * 0.95 = 9.025.
    const float frames = dt * 60.f;
    Point offset = getContentOffset() + m_velocity * frames;
    m_velocity = m_velocity * std::pow(kDecelerationPerFrame, frames);

    const Point minimum = getMinContainerOffset();
    bool pastLimit = false;
    if (m_bounceable) {
        // A bouncing glide may overshoot a little before it turns back.
        const Point overshoot(m_viewSize.width * kBounceOvershoot,
                              m_viewSize.height * kBounceOvershoot);
        // In a view 300 wide the overshoot is 60: content 500 wide may glide between -260 and 60.
        // The min with 0 keeps the lower limit sensible for content smaller than the view, here
        // -60. The step that crosses a limit is still applied, and relocate then brings the
        // content back.
        pastLimit =
            (scrollsHorizontally() &&
             (offset.x > overshoot.x || offset.x < std::min(minimum.x, 0.f) - overshoot.x)) ||
            (scrollsVertically() &&
             (offset.y > overshoot.y || offset.y < std::min(minimum.y, 0.f) - overshoot.y));
    } else {
        const Point clamped = clampedOffset(offset);
        // Any correction means an end was reached, which ends the glide on both axes.
        pastLimit = clamped != offset;
        offset = clamped;
    }
    applyOffset(offset);
    const bool slow = std::fabs(m_velocity.x) < kStopSpeed && std::fabs(m_velocity.y) < kStopSpeed;
    if (slow || pastLimit) {
        // relocate does nothing when the content is in range, so the glide must be removed here.
        unschedule(kDecelerateKey);
        relocate();
    }
}

bool ScrollView::isVisibleWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!touch || !m_touchEnabled || !isVisibleWithAncestors())
        return false;
    const Point local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0.f, 0.f, m_viewSize.width, m_viewSize.height).containsPoint(local))
        return false;
    stopMotion();
    m_trackedTouchId = touch->getId();
    m_touchMoved = false;
    m_lastTouchPoint = local;
    m_velocity = Point();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!touch || !m_trackedTouchId || *m_trackedTouchId != touch->getId())
        return;
    // Measured in the view's own space, so a scaled or rotated view still follows the finger.
    const Point local = convertToNodeSpace(touch->getLocation());
    Point distance = local - m_lastTouchPoint;
    m_lastTouchPoint = local;
    if (!scrollsHorizontally())
        distance.x = 0.f;
    if (!scrollsVertically())
        distance.y = 0.f;
    m_touchMoved = true;
    m_velocity = distance;
    Point offset = getContentOffset() + distance;
    if (!m_bounceable)
        offset = clampedOffset(offset);
    applyOffset(offset);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!touch || !m_trackedTouchId || *m_trackedTouchId != touch->getId())
        return;
    m_trackedTouchId.reset();
    // A release without a move, or after a last move under kStopSpeed on both axes, skips the
    // glide. Otherwise decelerate calls relocate itself when it finishes.
    if (m_touchMoved &&
        (std::fabs(m_velocity.x) >= kStopSpeed || std::fabs(m_velocity.y) >= kStopSpeed)) {
        schedule([this](float dt) { decelerate(dt); }, kDecelerateKey);
    } else {
        relocate();
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (!touch || !m_trackedTouchId || *m_trackedTouchId != touch->getId())
        return;
    m_trackedTouchId.reset();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform,
                       uint8_t parentOpacity) {
    if (!m_clippingToBounds || !isVisible()) {
        Node::visit(renderer, parentTransform, parentOpacity);
        return;
    }
    // Node::visit takes the parent's transform, so the view's own is combined here just to find
    // the clipping rectangle.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushScissor(world.apply(Rect(Point::zero(), m_viewSize)));
    Node::visit(renderer, parentTransform, parentOpacity);
    renderer.popScissor();
}

}  // namespace engine
