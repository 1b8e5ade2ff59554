/*
 * Turns touches into call-back reports and a matching look. One touch at a time is followed by its
 * id: onTouchBegan() claims it, and the later handlers ignore touches with another id. Look
 * changes go through updateLook(), which picks one of up to three child sprites to show. State is
 * settled before report() runs, because the call-back may change or remove the button.
 */
#include "engine/ui/Button.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine {

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    auto* button = new Button();
    return autoreleaseIf(button, button->initWithImages(normalImage, pressedImage, disabledImage));
}

Sprite* Button::addImage(const std::string& path) {
    if (path.empty())
        return nullptr;
    Sprite* sprite = Sprite::create(path);
    if (!sprite) {
        logWarn("Button: cannot load the picture \"%s\"", path.c_str());
        return nullptr;
    }
    addChild(sprite);
    return sprite;
}

bool Button::initWithImages(const std::string& normalImage, const std::string& pressedImage,
                            const std::string& disabledImage) {
    if (!Node::init())
        return false;
    m_normal = addImage(normalImage);
    // The normal picture is required, as it sets the button's size and is the fallback look.
    if (!m_normal)
        return false;
    m_pressed = addImage(pressedImage);
    m_disabled = addImage(disabledImage);
    setAnchorPoint(Point(0.5f, 0.5f));
    const Size size = m_normal->getContentSize();
    setContentSize(size);
    for (Sprite* image : {m_normal, m_pressed, m_disabled}) {
        if (!image)
            continue;
        image->setAnchorPoint(Point(0.5f, 0.5f));
        // Pictures of other sizes share the normal one's centre: with a 100 by 40 normal picture
        // each sits at (50, 20).
        image->setPosition(Point(size.width / 2.f, size.height / 2.f));
    }
    updateLook();

    m_listener = EventListenerTouchOneByOne::createFor(this);
    m_listener->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_listener.get(), this);
    return true;
}

void Button::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        // A held touch is dropped without a report: its later move and end no longer match, so the
        // call-back gets neither Ended nor Cancelled.
        m_trackedTouchId.reset();
        m_highlighted = false;
    }
    updateLook();
}

void Button::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (!enabled && m_trackedTouchId) {
        m_trackedTouchId.reset();
        setHighlighted(false);
    }
}

void Button::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    updateLook();
}

void Button::updateLook() {
    Sprite* shown = m_normal;
    if (!m_enabled && m_disabled) {
        shown = m_disabled;
    } else if (m_enabled && m_highlighted && m_pressed) {
        shown = m_pressed;
    }
    for (Sprite* image : {m_normal, m_pressed, m_disabled}) {
        if (image)
            image->setVisible(image == shown);
    }
    // Only the picture is scaled, not the button, so the touch area stays the same while it is
    // held.
    const bool zoomed = m_enabled && m_highlighted && !m_pressed;
    m_normal->setScale(zoomed ? kPressedZoom : 1.f);
}

bool Button::hits(const Touch* touch) const {
    // A hidden ancestor hides the button too, so it must not take touches then.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    // The touch is tested in the button's own space, so the position and scale of the button and
    // its parents count.
    const Point local = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

bool Button::isTracking(const Touch* touch) const {
    return touch && m_trackedTouchId && *m_trackedTouchId == touch->getId();
}

void Button::report(TouchEventType type) {
    if (!m_callback)
        return;
    // The call-back may remove the button, or replace itself.
    RefPtr<Button> keep(this);
    const TouchCallback callback = m_callback;
    callback(this, type);
}

bool Button::onTouchBegan(Touch* touch) {
    if (!touch || !m_enabled || !m_touchEnabled || !hits(touch))
        return false;
    m_trackedTouchId = touch->getId();
    setHighlighted(true);
    // Nothing after this may use the button's members: the call-back can drop the last other
    // reference to it.
    report(TouchEventType::Began);
    return true;
}

void Button::onTouchMoved(Touch* touch) {
    if (!isTracking(touch))
        return;
    // Sliding off drops the pressed look but keeps the touch, so sliding back restores it; Moved
    // is reported either way.
    setHighlighted(hits(touch));
    report(TouchEventType::Moved);
}

void Button::onTouchEnded(Touch* touch) {
    if (!isTracking(touch))
        return;
    m_trackedTouchId.reset();
    const bool over = hits(touch);
    setHighlighted(false);
    report(over ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Button::onTouchCancelled(Touch* touch) {
    if (!isTracking(touch))
        return;
    m_trackedTouchId.reset();
    setHighlighted(false);
    report(TouchEventType::Cancelled);
}

}  // namespace engine
