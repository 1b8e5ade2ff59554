// A push button drawn with pictures: the normal one, one shown while a finger holds it and one
// shown while it is disabled. It reports every stage of a touch to its call-back.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class Button : public Node {
public:
    // Ended: the finger lifted over the button. Cancelled: it lifted elsewhere, or the touch
    // was cancelled.
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // Without a pressed picture, the normal one grows by this while it is held.
    static constexpr float kPressedZoom = 1.1f;

    // Empty names stand for no picture; nullptr when the normal picture cannot be loaded.
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    bool initWithImages(const std::string& normalImage, const std::string& pressedImage,
                        const std::string& disabledImage);

    void setTouchCallback(TouchCallback callback) { m_callback = std::move(callback); }

    // A disabled button shows its disabled picture (or the normal one) and takes no touch.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // A button that is not touchable keeps its look but takes no touch.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // True while a finger holds the button and rests on it.
    bool isHighlighted() const { return m_highlighted; }

    Sprite* getNormalImage() const { return m_normal; }
    Sprite* getPressedImage() const { return m_pressed; }
    Sprite* getDisabledImage() const { return m_disabled; }
    // The button's own swallowing listener, registered once when the button is made.
    EventListenerTouchOneByOne* getTouchListener() const { return m_listener.get(); }

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

private:
    Button() = default;
    Sprite* addImage(const std::string& path);
    bool hits(const Touch* touch) const;
    bool isTracking(const Touch* touch) const;
    void setHighlighted(bool highlighted);
    void updateLook();
    void report(TouchEventType type);

    Sprite* m_normal = nullptr;
    Sprite* m_pressed = nullptr;
    Sprite* m_disabled = nullptr;
    bool m_enabled = true;
    bool m_touchEnabled = true;
    bool m_highlighted = false;
    std::optional<int> m_trackedTouchId;
    TouchCallback m_callback;
    RefPtr<EventListenerTouchOneByOne> m_listener;
};

}  // namespace engine
