// A viewport onto a larger container: the finger drags the container, a flick keeps it gliding
// and slowing down, and content released beyond an end springs back (or, without bounce, never
// leaves its range). The content offset is the container's position in the view: along an axis
// it runs from the minimum (view extent - content extent) to 0.
#pragma once

#include <optional>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class ScrollViewDelegate;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // The time a released container takes to spring back into range.
    static constexpr float kRelocateDuration = 0.15f;
    // How far past an end a flick may carry bouncing content, as a fraction of the view size.
    static constexpr float kBounceOvershoot = 0.2f;
    // Fraction of the glide speed kept after each 1/60 s.
    static constexpr float kDecelerationPerFrame = 0.95f;

    // Without a container an empty node is made; the container's size is the content size.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }
    // The size of the scrolled content: it resizes the container.
    void setContentSize(const Size& size) override;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    // With bounce the finger may pull the content past its ends; without, it stops at them.
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    // Switches the view's own listener and the handlers below on or off.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    EventListenerTouchOneByOne* getTouchListener() const { return m_listener.get(); }
    // On by default: what the view holds is drawn only inside the view's rectangle (for a
    // rotated view, the world rectangle enclosing it).
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    Point getContentOffset() const;
    // Placed exactly where asked, even out of range; any glide or animation stops. Animated, it
    // takes kRelocateDuration.
    void setContentOffset(const Point& offset, bool animated = false);
    // Moves linearly to the offset over the duration, telling the delegate every frame.
    void setContentOffsetInDuration(const Point& offset, float duration);
    Point getMinContainerOffset() const;
    Point getMaxContainerOffset() const { return Point(0.f, 0.f); }

    bool isDragging() const { return m_trackedTouchId.has_value(); }
    bool isDecelerating() const;
    bool isAnimating() const;

    // The view's touch handling, also called by owners that removed the view's own listener.
    // A touch is taken when it starts inside the view's rectangle.
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    // Lets the container glide on after a flick, then springs it back into range.
    void onTouchEnded(Touch* touch);
    // Stops following the finger; the container stays where it is.
    void onTouchCancelled(Touch* touch);

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               uint8_t parentOpacity) override;

private:
    ScrollView() = default;
    void applyOffset(const Point& offset);
    void stopMotion();
    // The nearest offset in range along the scrolled axes; content smaller than the view rests
    // against its start (left, or top).
    Point clampedOffset(const Point& offset) const;
    void relocate();
    void decelerate(float dt);
    void animate(float dt);
    bool scrollsHorizontally() const { return m_direction != Direction::Vertical; }
    bool scrollsVertically() const { return m_direction != Direction::Horizontal; }
    bool isVisibleWithAncestors() const;

    Size m_viewSize;
    Node* m_container = nullptr;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_touchEnabled = true;
    bool m_clippingToBounds = true;
    ScrollViewDelegate* m_delegate = nullptr;
    RefPtr<EventListenerTouchOneByOne> m_listener;

    std::optional<int> m_trackedTouchId;
    bool m_touchMoved = false;
    Point m_lastTouchPoint;
    // Distance per 1/60 s, from the last move of the finger.
    Point m_velocity;
    Point m_animationFrom;
    Point m_animationTo;
    float m_animationDuration = 0.f;
    float m_animationElapsed = 0.f;
};

}  // namespace engine
