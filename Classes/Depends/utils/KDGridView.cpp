/*
 * Shows an adapter's menu items in rows and columns that scroll and come to rest on whole steps. A
 * layout pass sizes the container, takes the items from the adapter and places them. The grid's
 * own listener receives the touches and passes them to the menu and the scroll view, so that a
 * short touch taps and a longer one drags. After a drag the offset glides to a step while a lock
 * holds off input, and a timed callback lifts the lock. With staging on, just the items near the
 * view are children of the menu, and scrolling updates that range.
 */
#include "Classes/Depends/utils/KDGridView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Snapping and stepping share this key, so scheduling an unlock can first drop the one still
// pending from an earlier movement.
constexpr const char* kUnlockKey = "KDGridView.unlock";

// Offsets run from a negative minimum up to 0. When the content is smaller than the grid the
// minimum is positive and no value is in range.
bool isInRange(float value, float minimum) {
    return value >= minimum && value <= 0.f;
}

}  // namespace

KDGridView* KDGridView::create(const engine::Size& size) {
    auto* grid = new KDGridView();
    return engine::autoreleaseIf(grid, grid->initWithSize(size));
}

KDGridView::~KDGridView() = default;

// Builds the parts in order: the menu, the container inside the scroll view, the background layer,
// the listener. A part that cannot be made ends the set-up with false.
bool KDGridView::initWithSize(const engine::Size& size) {
    if (!engine::Layer::init())
        return false;
    setContentSize(size);
    // With the anchor point in force, the grid's position means its centre.
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    m_Menu = engine::Menu::create();
    if (!m_Menu)
        return false;
    m_Menu->setPosition(engine::Point(0.f, 0.f));
    // The grid decides which touch events the menu sees.
    dispatcher->removeEventListener(m_Menu->getTouchListener());

    m_Container = engine::Layer::create();
    if (!m_Container)
        return false;
    m_ScrollView = engine::ScrollView::create(size, m_Container);
    if (!m_ScrollView)
        return false;
    m_ScrollView->setPosition(engine::Point(0.f, 0.f));
    m_ScrollView->setTouchEnabled(true);
    m_ScrollView->setDelegate(this);
    m_ScrollView->setDirection(Direction::Vertical);
    addChild(m_ScrollView, 1);
    // As with the menu, the scroll view loses its own listener: its touch handlers run when the
    // grid calls them, otherwise one touch would be handled twice.
    dispatcher->removeEventListener(m_ScrollView->getTouchListener());
    m_ScrollView->setBounceable(true);

    // Lies under the scroll view, fills the grid and stays put while the content moves. The
    // listener is attached to it, and touches are measured in its space.
    m_BackgroundLayer = engine::Layer::create();
    if (!m_BackgroundLayer)
        return false;
    m_BackgroundLayer->setContentSize(size);
    m_BackgroundLayer->setPosition(engine::Point(0.f, 0.f));
    addChild(m_BackgroundLayer, 0);

    m_TouchListener = engine::EventListenerTouchOneByOne::create();
    if (!m_TouchListener)
        return false;
    m_TouchListener->setSwallowTouches(true);
    m_TouchListener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    m_TouchListener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    m_TouchListener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    m_TouchListener->onTouchCancelled = [this](engine::Touch* touch) { onTouchCancelled(touch); };
    dispatcher->addEventListenerWithSceneGraphPriority(m_TouchListener.get(), m_BackgroundLayer);

    // The menu rides in the container, so scrolling moves all its items together and their
    // positions are in container points.
    m_Container->addChild(m_Menu);
    return true;
}

// Changes the axis without a new layout. The content size, the minimum offset and the item places
// still belong to the old direction until refresh() or setAdapter() runs.
void KDGridView::setDirection(Direction direction) {
    m_ScrollView->setDirection(direction);
}

KDGridView::Direction KDGridView::getDirection() const {
    return m_ScrollView->getDirection();
}

bool KDGridView::isHorizontal() const {
    return getDirection() == Direction::Horizontal;
}

void KDGridView::setBackground(engine::Node* node) {
    if (!node) {
        engine::logWarn("KDGridView: no background to set");
        return;
    }
    node->setAnchorPoint(engine::Point(0.5f, 0.5f));
    node->setPosition(engine::Point(getContentSize().width / 2.f, getContentSize().height / 2.f));
    addChild(node, -1);
}

// Lays the grid out at once with the direction, margins, spacing and row or column count of the
// moment. Null is ignored and the former adapter stays.
void KDGridView::setAdapter(KDAdapter* adapter) {
    if (!adapter)
        return;
    m_Adapter = adapter;
    layoutView();
}

// Fetches all items anew from the adapter and, if there are any, puts the scroll offset back to
// its starting place.
void KDGridView::refresh() {
    layoutView();
}

void KDGridView::setScrollCallback(KDGridViewScrollCallback* callback) {
    if (callback)
        m_ScrollCallback = callback;
}

// A step of zero or more is kept through later layouts, and zero turns snapping off. A negative
// one hands the choice back to layoutContainer(), which sets cell size plus spacing at the next
// layout; until then the old step stays in use.
void KDGridView::setAdjustStep(float step) {
    if (step >= 0.f) {
        m_AdjustStep = step;
        m_AutoAdjustStep = false;
    } else {
        m_AutoAdjustStep = true;
    }
}

// A horizontal grid fills column by column, others row by row. Index 7 is row 1, column 3 in a
// horizontal grid of 2 rows, and row 2, column 1 in a vertical grid of 3 columns. The checks
// against zero avoid a division by zero before the counts are set.
int KDGridView::calculateRow(int index) const {
    if (isHorizontal())
        return m_Rows > 0 ? index % m_Rows : 0;
    return m_Columns > 0 ? index / m_Columns : 0;
}

int KDGridView::calculateColumn(int index) const {
    if (isHorizontal())
        return m_Rows > 0 ? index / m_Rows : 0;
    return m_Columns > 0 ? index % m_Columns : 0;
}

void KDGridView::loadLayoutConfig(const std::string& fileName, int index) {
    (void)fileName;
    (void)index;
}

// The offset of the content against the view. In a horizontal grid 0 shows the left end and
// negative values show later columns; in a vertical one the minimum shows the first row and 0 the
// bottom margin.
engine::Point KDGridView::getScrollPosition() const {
    return m_ScrollView->getContentOffset();
}

// The offset along the axis that snaps. A grid scrolling both ways has none and gives 0, whereas
// stepOffset() treats such a grid as vertical.
float KDGridView::snapOffset() const {
    switch (getDirection()) {
        case Direction::Horizontal:
            return getScrollPosition().x;
        case Direction::Vertical:
            return getScrollPosition().y;
        case Direction::Both:
            break;
    }
    return 0.f;
}

float KDGridView::stepOffset() const {
    return isHorizontal() ? getScrollPosition().x : getScrollPosition().y;
}

float KDGridView::minimumOffset() const {
    return isHorizontal() ? m_MinOffsetX : m_MinOffsetY;
}

// Works out the content size, the step and the minimum offset, then moves the content to its
// start. Returns false, with all of these untouched, when there are no items or the row or column
// count is not positive.
bool KDGridView::layoutContainer() {
    const int count = m_Adapter ? m_Adapter->getCount() : 0;
    if (count <= 0)
        return false;
    const bool horizontal = isHorizontal();
    if (!horizontal && m_Columns <= 0) {
        engine::logError("KDGridView: a vertical grid needs at least one column, not %d",
                         m_Columns);
        return false;
    }
    if (horizontal && m_Rows <= 0) {
        engine::logError("KDGridView: a horizontal grid needs at least one row, not %d", m_Rows);
        return false;
    }

    const float itemWidth = m_Adapter->getItemWidth();
    const float itemHeight = m_Adapter->getItemHeight();
    const engine::Size& gridSize = getContentSize();

    if (!horizontal) {
        // Rounds up, so a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
        // rows.
        const int rows = (count + m_Columns - 1) / m_Columns;
        const float height = m_TopMargin + static_cast<float>(rows) * itemHeight +
                             m_RowSpacing * static_cast<float>(rows - 1) + m_BottomMargin;
        if (m_AutoAdjustStep)
            m_AdjustStep = m_RowSpacing + itemHeight;
        m_Container->setContentSize(engine::Size(gridSize.width, height));
        // With 3 rows of 100, spacing 10 and margins of 5 the content is 330 high. A grid 200 high
        // then has the minimum -130 and scrolls; one 400 high has 70 and does not.
        m_MinOffsetY = gridSize.height - height;
        m_Scrollable = m_MinOffsetY < 0.f;
        // The container's y axis points up, so the first row shows at the minimum offset, not at
        // 0. For small content the positive minimum lifts the rows to the top of the grid.
        m_ScrollView->setContentOffset(engine::Point(0.f, m_MinOffsetY));
    } else {
        const int columns = (count + m_Rows - 1) / m_Rows;
        engine::logDebug("col:%d", columns);
        const float width = m_LeftMargin + static_cast<float>(columns) * itemWidth +
                            m_ColumnSpacing * static_cast<float>(columns - 1) + m_RightMargin;
        if (m_AutoAdjustStep)
            m_AdjustStep = m_ColumnSpacing + itemWidth;
        m_Container->setContentSize(engine::Size(width, gridSize.height));
        m_MinOffsetX = gridSize.width - width;
        m_Scrollable = m_MinOffsetX < 0.f;
        m_ScrollView->setContentOffset(engine::Point(0.f, 0.f));
    }
    m_ScrollView->setContentSize(m_Container->getContentSize());
    return true;
}

// Relies on the item's anchor being its centre, which layoutView() sets. With left margin 10,
// width 100 and spacing 5, column 2 lands at x = 10 + 2 * 105 + 50 = 270. The content size and the
// step come from the adapter's cell size, so items of another size would not line up with them.
void KDGridView::placeItem(int index, engine::MenuItem* item) {
    const float startY = m_Container->getContentSize().height - m_TopMargin;
    // onItemClicked() reads the index back from this text, so an item whose index changes must
    // pass through here again.
    item->setUserObject(std::to_string(index));
    const int row = calculateRow(index);
    const int column = calculateColumn(index);
    // The item's own size: an item laid out again may be drawn scaled by its owner.
    const engine::Size size = item->getContentSize();
    const float x = m_LeftMargin + static_cast<float>(column) * (size.width + m_ColumnSpacing) +
                    size.width * 0.5f;
    const float y =
        startY - static_cast<float>(row) * (size.height + m_RowSpacing) - size.height * 0.5f;
    item->setPosition(engine::Point(x, y));
}

// Also runs after a layout or a removal, because these move the offset without any scroll by the
// user.
void KDGridView::tellScrollEnd() {
    if (m_ScrollCallback) {
        const engine::Point position = getScrollPosition();
        m_ScrollCallback->onScrollEnd(position.x, position.y);
    }
}

// Starts from nothing: the old items leave the menu and both lists, and the staged range becomes
// empty. If layoutContainer() refuses, the grid stays empty and no scroll end is reported.
void KDGridView::layoutView() {
    m_Menu->removeAllChildren();
    m_MenuItems.clear();
    m_HeldItems.clear();
    m_StagedBegin = m_StagedEnd = 0;
    if (!layoutContainer())
        return;

    engine::logDebug("startY = %f", m_Container->getContentSize().height - m_TopMargin);
    // The adapter may hand out items that only the menu will hold.
    engine::RefPtr<KDAdapter> adapter = m_Adapter;
    const int count = adapter->getCount();
    for (int i = 0; i < count; ++i) {
        engine::MenuItem* item = adapter->getView(i, nullptr, m_Menu);
        // A null item keeps its slot in both lists, so a position in them equals the adapter's
        // index.
        m_MenuItems.push_back(item);
        // This reference keeps an item alive while it is off the stage and the menu does not hold
        // it.
        m_HeldItems.emplace_back(item);
        if (!item)
            continue;
        item->setCallback([this](engine::Ref* sender) { onItemClicked(sender); });
        item->setAnchorPoint(engine::Point(0.5f, 0.5f));
        placeItem(i, item);
        engine::logDebug("nodeX = %f, nodeY = %f", item->getPositionX(), item->getPositionY());
        // With a staging margin, only those near the view join the menu.
        if (!isStaging())
            m_Menu->addChild(item);
    }
    restage();
    tellScrollEnd();
}

// Expects the adapter to have dropped its entry already. The remaining items are reused instead of
// fetched again, but layoutContainer() still sends the scroll offset back to the start.
void KDGridView::removeItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_MenuItems.size()))
        return;
    const size_t removed = static_cast<size_t>(index);
    if (engine::MenuItem* item = m_MenuItems[removed]; item && item->getParent() == m_Menu)
        m_Menu->removeChild(item, true);
    m_MenuItems.erase(m_MenuItems.begin() + index);
    m_HeldItems.erase(m_HeldItems.begin() + index);
    // The staged range shifts with the list. From 3 up to but not including 9, removing item 1
    // gives 2 to 8, removing item 5 gives 3 to 8, and removing item 10 changes nothing.
    if (removed < m_StagedBegin)
        --m_StagedBegin;
    if (removed < m_StagedEnd)
        --m_StagedEnd;
    // The adapter must have lost the same entry; anything else is laid out from scratch.
    if (!m_Adapter || m_Adapter->getCount() != static_cast<int>(m_MenuItems.size()) ||
        !layoutContainer()) {
        layoutView();
        return;
    }
    // The items keep their pictures; only their places and indices change (off the stage, they
    // are placed when they come back).
    const size_t begin = isStaging() ? m_StagedBegin : 0;
    const size_t end = isStaging() ? m_StagedEnd : m_MenuItems.size();
    for (size_t i = begin; i < end; ++i) {
        if (engine::MenuItem* item = m_MenuItems[i])
            placeItem(static_cast<int>(i), item);
    }
    tellScrollEnd();
}

// A margin of zero or more turns staging on or changes its reach, and a negative one turns it off.
// The range is set to the whole list before the first restage(), since that method takes away only
// items inside the old range.
void KDGridView::setStagingMargin(float margin) {
    if (!isStaging() && margin >= 0.f) {
        // Everything is on the stage: the wanted range stays, the rest leaves.
        m_StagedBegin = 0;
        m_StagedEnd = m_MenuItems.size();
        m_StagingMargin = margin;
        restage();
        return;
    }
    if (isStaging() && margin < 0.f) {
        // Items outside the range are missing from the menu and may carry an index from before a
        // removal; stageItem() places them afresh and adds them.
        for (size_t i = 0; i < m_MenuItems.size(); ++i) {
            if (i < m_StagedBegin || i >= m_StagedEnd)
                stageItem(i);
        }
        m_StagingMargin = margin;
        return;
    }
    m_StagingMargin = margin;
    restage();
}

size_t KDGridView::getStagedBegin() const {
    return isStaging() ? m_StagedBegin : 0;
}

size_t KDGridView::getStagedEnd() const {
    return isStaging() ? m_StagedEnd : m_MenuItems.size();
}

// Gives a half-open range of item indices made of whole lines, empty when nothing qualifies. It
// depends on the cell size and the offset, not on the items' own positions.
void KDGridView::wantedRange(size_t& begin, size_t& end) const {
    begin = end = 0;
    const size_t count = m_MenuItems.size();
    if (count == 0 || !m_Adapter)
        return;
    const bool horizontal = isHorizontal();
    const int perLine = horizontal ? m_Rows : m_Columns;
    if (perLine <= 0)
        return;
    const float itemWidth = m_Adapter->getItemWidth();
    const float itemHeight = m_Adapter->getItemHeight();
    const engine::Point offset = getScrollPosition();
    const engine::Size& view = m_ScrollView->getViewSize();
    // Lines (columns of a horizontal grid, rows of a vertical one) whose cells reach into the
    // view widened by the margin, in the container's points.
    float first = 0.f;
    float last = 0.f;
    if (horizontal) {
        const float step = itemWidth + m_ColumnSpacing;
        const float left = -offset.x - m_StagingMargin - m_LeftMargin;
        const float right = -offset.x + view.width + m_StagingMargin - m_LeftMargin;
        // Take columns of 100 with spacing 10, no left margin, a staging margin of 50, a view 300
        // wide and offset -400. The widened view spans 350 to 750, so first = ceil(250 / 110) = 3
        // and last = floor(750 / 110) = 6. With 2 rows that means items 6 to 13.
        first = std::ceil((left - itemWidth) / step);
        last = std::floor(right / step);
    } else {
        const float step = itemHeight + m_RowSpacing;
        const float top = m_Container->getContentSize().height - m_TopMargin;
        const float viewTop = -offset.y + view.height + m_StagingMargin;
        const float viewBottom = -offset.y - m_StagingMargin;
        // Rows count downwards from the top while y grows upwards. For content 1000 high, rows of
        // 100, no spacing or top margin, a view of 300 at offset -700 and a staging margin of 50,
        // the widened view spans 650 to 1050. That gives first = -1, raised to 0 below, and last =
        // 3.
        first = std::ceil((top - itemHeight - viewTop) / step);
        last = std::floor((top - viewBottom) / step);
    }
    const float lines = static_cast<float>((count + static_cast<size_t>(perLine) - 1) /
                                           static_cast<size_t>(perLine));
    first = std::max(first, 0.f);
    last = std::min(last, lines - 1.f);
    // Written as a negation so that a NaN, which 0 / 0 yields when the step is zero, also ends
    // here and is not converted to an index.
    if (!(first <= last))
        return;
    begin = static_cast<size_t>(first) * static_cast<size_t>(perLine);
    end = std::min(count, (static_cast<size_t>(last) + 1) * static_cast<size_t>(perLine));
}

// Places the item before adding it, because removeItem() may have shifted its index while it was
// off the stage. The parent check keeps it from being added twice.
void KDGridView::stageItem(size_t index) {
    engine::MenuItem* item = m_MenuItems[index];
    if (!item)
        return;
    placeItem(static_cast<int>(index), item);
    if (item->getParent() != m_Menu)
        m_Menu->addChild(item);
}

// Moves just the difference between the old and the new range. Going from items 0-11 to items 3-14
// takes out 0 to 2 and adds 12 to 14; the others are left alone.
void KDGridView::restage() {
    if (!isStaging())
        return;
    size_t begin = 0;
    size_t end = 0;
    wantedRange(begin, end);
    for (size_t i = m_StagedBegin; i < m_StagedEnd && i < m_MenuItems.size(); ++i) {
        engine::MenuItem* item = m_MenuItems[i];
        if ((i < begin || i >= end) && item && item->getParent() == m_Menu)
            m_Menu->removeChild(item, false);
    }
    for (size_t i = begin; i < end; ++i) {
        if (i < m_StagedBegin || i >= m_StagedEnd)
            stageItem(i);
    }
    m_StagedBegin = begin;
    m_StagedEnd = end;
}

void KDGridView::onItemClicked(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item || !m_ItemClickCall || !m_Adapter || m_Adapter->getCount() < 1)
        return;
    const int index = std::atoi(item->getUserObject().c_str());
    // The owner may replace the call or drop the grid from inside it.
    engine::RefPtr<KDGridView> keep(this);
    ItemClickCallback call = m_ItemClickCall;
    call(getTag(), item, index);
}

bool KDGridView::isVisibleWithAncestors() const {
    for (const engine::Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

// Returning true claims the touch, and the swallowing listener then keeps it from whatever lies
// beneath. This holds during a snap too, when the touch is claimed but reaches neither the menu
// nor the scroll view.
bool KDGridView::onTouchBegan(engine::Touch* touch) {
    // A grid inside a hidden layer must not take touches meant for what is shown.
    if (!touch || !isVisibleWithAncestors())
        return false;
    const engine::Point local = m_BackgroundLayer->convertToNodeSpace(touch->getLocation());
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(local))
        return false;

    m_TouchBeganPoint = touch->getLocation();
    // The snap after the drag measures its travel from this offset.
    m_BeganOffset = snapOffset();
    m_MenuTouched = false;
    // Remembered for the whole touch: one that began during a snap stays without effect even if
    // the lock is lifted before the finger is.
    m_TouchBeganLocked = m_Locked;
    if (!m_Locked && m_ScrollEnable) {
        m_MenuTouched = m_Menu->onTouchBegan(touch);
        m_ScrollView->onTouchBegan(touch);
    }
    return true;
}

// The threshold is compared with the movement of this one event, cut to whole points, so the
// slight trembling of a finger does not turn a tap into a drag.
void KDGridView::onTouchMoved(engine::Touch* touch) {
    if (!touch)
        return;
    const engine::Point delta = touch->getDelta();
    engine::logDebug("delta:---->x:%f--------y:%f", delta.x, delta.y);
    const int dx = static_cast<int>(delta.x);
    const int dy = static_cast<int>(delta.y);
    if (std::abs(dx) <= kMoveThreshold && std::abs(dy) <= kMoveThreshold)
        return;
    if (m_Locked || m_TouchBeganLocked)
        return;
    if (m_ScrollEnable) {
        m_ScrollView->onTouchMoved(touch);
        // Once the content moves, the menu gives up its pressed item, so the drag cannot end in a
        // click.
        if (m_MenuTouched) {
            m_Menu->onTouchCancelled(touch);
            m_MenuTouched = false;
        }
    } else {
        m_Menu->onTouchMoved(touch);
    }
}

void KDGridView::onTouchEnded(engine::Touch* touch) {
    if (!touch)
        return;
    if (m_Locked || m_TouchBeganLocked) {
        m_TouchBeganLocked = false;
        // Nothing taps or scrolls, and neither part is left holding the touch.
        if (m_MenuTouched) {
            m_Menu->onTouchCancelled(touch);
            m_MenuTouched = false;
        }
        m_ScrollView->onTouchCancelled(touch);
        return;
    }
    // A click may make the owner drop the grid, so this reference keeps it alive until the method
    // returns.
    engine::RefPtr<KDGridView> keep(this);
    if (m_ScrollEnable)
        m_ScrollView->onTouchEnded(touch);

    const engine::Point moved = touch->getLocation() - m_TouchBeganPoint;
    const float distance = isHorizontal() ? moved.x : moved.y;
    engine::logDebug("distance:%f", distance);

    if (!m_ScrollEnable) {
        if (m_MenuTouched) {
            m_MenuTouched = false;
            m_Menu->onTouchEnded(touch);
            engine::logDebug("excute menu click!");
        }
        return;
    }
    // Measured along the scroll axis from where the touch began. A press that onTouchMoved() has
    // cancelled does not click here, however close to its start the finger lifts.
    if (std::fabs(distance) < kTapDistance) {
        if (m_MenuTouched) {
            m_MenuTouched = false;
            m_Menu->onTouchEnded(touch);
            engine::logDebug("excute menu click!");
        }
        return;
    }
    if (m_MenuTouched) {
        m_Menu->onTouchCancelled(touch);
        m_MenuTouched = false;
        engine::logDebug("cancel menu click!");
    }
    const float position = snapOffset();
    engine::logDebug("m_EndOffset:%f", position);
    // Past either end no snap starts, and the offset is left to the scroll view.
    if (m_Scrollable && isInRange(position, minimumOffset()))
        adjustScrollView(position - m_BeganOffset);
}

void KDGridView::onTouchCancelled(engine::Touch* touch) {
    if (!touch)
        return;
    if (m_MenuTouched) {
        m_Menu->onTouchCancelled(touch);
        m_MenuTouched = false;
    }
    // A snap in progress finishes on a whole item; a cancelled touch does not redirect it.
    const bool beganLocked = m_TouchBeganLocked;
    m_TouchBeganLocked = false;
    if (m_Locked || beganLocked || !m_ScrollEnable)
        return;
    m_ScrollView->onTouchCancelled(touch);
    const float position = snapOffset();
    const float minimum = minimumOffset();
    if (m_Scrollable && isInRange(position, minimum)) {
        adjustScrollView(position - m_BeganOffset);
        return;
    }
    // Goes to the end that was passed: with a minimum of -130, an offset of 20 rests at 0 and one
    // of -150 at -130.
    float rest = position >= 0.f ? 0.f : minimum;
    // Content smaller than a vertical view rests with its first row at the top.
    if (!isHorizontal() && minimum > 0.f)
        rest = minimum;
    engine::Point offset = getScrollPosition();
    if (isHorizontal())
        offset.x = rest;
    else
        offset.y = rest;
    m_ScrollView->setContentOffset(offset);
}

// Rounds the travel since the touch began to whole steps and glides there. Travel is used instead
// of the bare offset because a vertical grid starts at its minimum, which need not be a multiple
// of the step. The result lies on a step only if the touch began on one.
void KDGridView::adjustScrollView(float distance) {
    const float step = m_AdjustStep;
    // A grid scrolling both ways has no axis to snap along; its scroll view settles it.
    if (!m_AdjustEnable || step == 0.f || getDirection() == Direction::Both)
        return;
    // Set after the early return above, so the lock is not taken without an unlock being
    // scheduled.
    m_Locked = true;

    const float remainder = distance - std::trunc(distance / step) * step;
    float position = snapOffset();
    float moveBy = remainder;
    // Half a step or more goes on to the next one, less goes back. With step 100 from offset 0, a
    // drag to -130 leaves -30 and returns to -100; a drag to -170 leaves -70 and moves a further
    // -30 to -200.
    if (std::trunc(std::fabs(remainder) / step + 0.5f) != 0.f) {
        moveBy = remainder > 0.f ? step - remainder : -(step - std::fabs(remainder));
        position += moveBy;
    } else {
        position -= remainder;
    }
    // The time follows the share of a step still to go, so 30 points of a 100-point step take 0.3
    // seconds.
    const float duration = std::min(1.f, std::fabs(moveBy / step));

    // Stops movement the scroll view may have scheduled, which would pull against the glide. It
    // must come before the glide starts, or it could stop that as well.
    m_ScrollView->unscheduleAllCallbacks();
    const engine::Point target =
        isHorizontal() ? engine::Point(position, 0.f) : engine::Point(0.f, position);
    m_ScrollView->setContentOffsetInDuration(target, duration);
    unschedule(kUnlockKey);
    // The lock outlasts the glide by kUnlockDelay, so the offset has settled when unlock() reports
    // it.
    scheduleOnce([this](float) { unlock(); }, duration + kUnlockDelay, kUnlockKey);
}

// Ends both a snap and a step, and reports the offset at which the content came to rest.
void KDGridView::unlock() {
    m_Locked = false;
    if (m_ScrollCallback) {
        const engine::Point position = getScrollPosition();
        m_ScrollCallback->onScrollEnd(position.x, position.y);
    }
}

// The caller must already hold the lock; the unlock scheduled here releases it. The delay counts
// from now, not from the end of the movement.
void KDGridView::scrollStepTo(float offset, float duration, float unlockDelay) {
    const engine::Point target =
        isHorizontal() ? engine::Point(offset, 0.f) : engine::Point(0.f, offset);
    m_ScrollView->setContentOffsetInDuration(target, duration);
    unschedule(kUnlockKey);
    scheduleOnce([this](float) { unlock(); }, unlockDelay, kUnlockKey);
}

// Lowers the offset by one step: a horizontal grid at -110 with step 110 heads for -220. Calls
// made while the lock is held are ignored, so a step does not start from an offset in
// mid-movement.
void KDGridView::moveNextStep() {
    if (m_Locked)
        return;
    m_Locked = true;
    const float position = stepOffset();
    if (position <= minimumOffset()) {
        m_Locked = false;
        return;
    }
    scrollStepTo(position - m_AdjustStep, kStepDuration, kStepDuration);
}

// The counterpart of moveNextStep(): raises the offset by one step, and does nothing once the
// offset has reached 0.
void KDGridView::movePreStep() {
    if (m_Locked)
        return;
    m_Locked = true;
    const float position = stepOffset();
    if (position >= 0.f) {
        m_Locked = false;
        return;
    }
    scrollStepTo(position + m_AdjustStep, kStepDuration, kStepDuration);
}

// In a horizontal grid whose content fits the view, this and isNearToRightBottomSide() are both
// true at offset 0.
bool KDGridView::isNearToLeftTopSide() const {
    return stepOffset() >= 0.f;
}

bool KDGridView::isNearToRightBottomSide() const {
    return stepOffset() <= minimumOffset();
}

void KDGridView::scrollViewDidScroll(engine::ScrollView* view) {
    (void)view;
    // Restaging comes before the callback, so the listener finds the items for the new offset
    // already in the menu.
    restage();
    if (m_ScrollCallback) {
        const engine::Point position = getScrollPosition();
        m_ScrollCallback->onScrolling(position.x, position.y);
    }
}
