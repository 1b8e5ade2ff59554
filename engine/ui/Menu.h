// A node holding menu items. A touch that starts on an enabled item selects it; the selection
// follows the finger, and the item under the finger when it lifts is activated.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Node {
public:
    static constexpr float kDefaultPadding = 5.f;

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    ~Menu() override;

    // A disabled menu claims no touch, and a touch it was following activates nothing.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Lines the children up left to right around the menu's origin.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    // The menu's own swallowing listener, registered once when the menu is made. An owner that
    // passes touches to the handlers below itself removes it from the dispatcher.
    EventListenerTouchOneByOne* getTouchListener() const { return m_listener.get(); }

    // True when an enabled item lies under the touch; that item is then selected.
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    bool isTrackingTouch() const { return m_trackedTouchId.has_value(); }
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

private:
    Menu() = default;
    MenuItem* itemForTouch(const Touch* touch) const;
    bool isVisibleWithAncestors() const;
    bool isTracking(const Touch* touch) const;
    void select(MenuItem* item);
    void stopTracking();

    bool m_enabled = true;
    std::optional<int> m_trackedTouchId;
    RefPtr<MenuItem> m_selectedItem;
    RefPtr<EventListenerTouchOneByOne> m_listener;
};

}  // namespace engine
