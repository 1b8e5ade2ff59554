/*
 * Follows one touch across its child items. onTouchBegan() claims a touch only when an item is
 * hit, onTouchMoved() moves the selection to the item now below it, and onTouchEnded() activates
 * the item selected last. select() pairs the selected() and unselected() calls, and stopTracking()
 * clears the tracked id and the selection together.
 */
#include "engine/ui/Menu.h"

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!autoreleaseIf(menu, menu->init()))
        return nullptr;
    for (MenuItem* item : items) {
        // Null entries are skipped, so the list may have gaps.
        if (item)
            menu->addChild(item);
    }
    return menu;
}

Menu::~Menu() = default;

bool Menu::init() {
    if (!Node::init())
        return false;
    fillWindow();

    m_listener = EventListenerTouchOneByOne::createFor(this);
    m_listener->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_listener.get(), this);
    return true;
}

void Menu::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled)
        stopTracking();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    if (children.empty())
        return;
    // Starts one padding short because the loop adds one per child. Three items 40 wide with
    // padding 5 give -5 + 3 * 45 = 130, so x starts at -65 and the centres land at -45, 0 and 45.
    float width = -padding;
    for (const Node* child : children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2.f;
    for (Node* child : children) {
        const float childWidth = child->getContentSize().width * child->getScaleX();
        // Takes the position as the child's centre, which fits the centred anchor that MenuItem
        // sets.
        child->setPosition(Point(x + childWidth / 2.f, 0.f));
        x += childWidth + padding;
    }
}

bool Menu::isVisibleWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const std::vector<Node*>& children = getChildren();
    // Starts from the last child, so where items overlap the later one wins; hidden and disabled
    // items let the touch through to those before them.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Point local = item->convertToNodeSpace(touch->getLocation());
        const Size& size = item->getContentSize();
        if (Rect(0.f, 0.f, size.width, size.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::isTracking(const Touch* touch) const {
    return touch && m_trackedTouchId && *m_trackedTouchId == touch->getId();
}

void Menu::select(MenuItem* item) {
    if (item == m_selectedItem.get())
        return;
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem = item;
    if (item)
        item->selected();
}

void Menu::stopTracking() {
    select(nullptr);
    m_trackedTouchId.reset();
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!touch || !m_enabled || !isVisibleWithAncestors())
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    // A new touch on an item takes over, so a touch whose end never came cannot block the menu.
    stopTracking();
    m_trackedTouchId = touch->getId();
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!isTracking(touch))
        return;
    // Off the items this selects nothing, but the touch stays tracked, so sliding back selects
    // again.
    select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!isTracking(touch))
        return;
    RefPtr<Menu> keep(this);
    // Held here because stopTracking() clears the selection. The item selected last counts, with
    // no new hit test where the finger lifts.
    RefPtr<MenuItem> item = m_selectedItem;
    stopTracking();
    // An item taken out of the menu while the finger was down is not activated.
    if (item && item->getParent() == this)
        item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (isTracking(touch))
        stopTracking();
}

}  // namespace engine
