// A scrollable grid of tappable items fed by an adapter. The grid alone receives the touches
// on its area and decides, event by event, whether they go to the item menu (a tap) or to the
// scroll view (a drag); after a drag it snaps to whole items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/Depends/utils/KDAdapter.h"
#include "Classes/Depends/utils/KDGridViewScrollCallback.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {
class Menu;
class Ref;
class Touch;
}  // namespace engine

class KDGridView : public engine::Layer, public engine::ScrollViewDelegate {
public:
    // (grid tag, tapped item, item index)
    using ItemClickCallback = std::function<void(int, engine::MenuItem*, int)>;
    using Direction = engine::ScrollView::Direction;

    // A move of more than this many whole points on either axis is a drag.
    static constexpr int kMoveThreshold = 2;
    // A touch that ends at least this far from where it began, along the scroll direction, is
    // not a tap.
    static constexpr float kTapDistance = 16.f;
    // How long the grid stays locked after a snap has arrived.
    static constexpr float kUnlockDelay = 0.2f;
    // Duration of one arrow step.
    static constexpr float kStepDuration = 0.5f;

    static KDGridView* create(const engine::Size& size);
    bool initWithSize(const engine::Size& size);
    ~KDGridView() override;

    void setDirection(Direction direction);
    Direction getDirection() const;
    // Centred behind the items.
    void setBackground(engine::Node* node);
    // Retains the adapter and lays its items out; nullptr is ignored.
    void setAdapter(KDAdapter* adapter);
    KDAdapter* getAdapter() const { return m_Adapter.get(); }
    // Lays the items out again after the adapter's data changed.
    void refresh();
    // After the adapter's data lost entry `index` (and nothing else): drops its item and moves
    // the later ones up a place, keeping every other item as it is, so the cost does not grow
    // with the items made again. Scrolls back to the start, as a refresh does.
    void removeItem(int index);
    // Keeps on the stage (in m_Menu) only the items whose cells lie within `margin` points of the
    // view along the scrolled axis, placing each as it comes near, so a frame, a touch and a
    // removal cost what those few items cost however long the list is; the others wait in
    // m_MenuItems, held by the grid, where they keep whatever scale and visibility they had. The
    // cells are taken to be the adapter's size. A margin below 0 (the default) keeps every item
    // on the stage.
    void setStagingMargin(float margin);
    // The items [begin, end) of m_MenuItems on the stage (all of them without a margin).
    size_t getStagedBegin() const;
    size_t getStagedEnd() const;
    void setItemClickCall(ItemClickCallback callback) { m_ItemClickCall = std::move(callback); }
    // Not owned; nullptr is ignored, so a listener once set stays.
    void setScrollCallback(KDGridViewScrollCallback* callback);
    KDGridViewScrollCallback* getScrollCallback() const { return m_ScrollCallback; }
    // While disabled, touches on the grid are swallowed and neither scroll nor tap.
    void setScrollEnable(bool enable) { m_ScrollEnable = enable; }
    bool isScrollEnable() const { return m_ScrollEnable; }
    // A step of 0 or more is kept (0: no snapping); a negative one lets the layout compute it
    // from the item size and spacing.
    void setAdjustStep(float step);
    float getAdjustStep() const { return m_AdjustStep; }

    // Rows fill left to right in a vertical grid; columns fill top to bottom in a horizontal one.
    int calculateRow(int index) const;
    int calculateColumn(int index) const;

    // Arrow-button scrolling by one snapping step.
    void moveNextStep();
    void movePreStep();
    bool isNearToLeftTopSide() const;
    bool isNearToRightBottomSide() const;

    // Kept for owners that describe layouts in files; it has no effect.
    void loadLayoutConfig(const std::string& fileName, int index);

    // The content's bottom-left corner relative to the view's.
    engine::Point getScrollPosition() const;
    bool isLocked() const { return m_Locked; }
    bool isMenuTouched() const { return m_MenuTouched; }
    bool isScrollable() const { return m_Scrollable; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return m_TouchListener.get(); }

    void scrollViewDidScroll(engine::ScrollView* view) override;

    // Layout, written by the owner before setAdapter.
    float m_TopMargin = 0.f;
    float m_LeftMargin = 0.f;
    float m_RightMargin = 0.f;
    float m_BottomMargin = 0.f;
    float m_ColumnSpacing = 0.f;
    float m_RowSpacing = 0.f;
    int m_Columns = 0;
    int m_Rows = 0;
    // Snapping switch; owners that want free scrolling clear it.
    bool m_AdjustEnable = true;

    // The parts, for owners that tune them (bounce, content offset) or read the items.
    engine::Layer* m_BackgroundLayer = nullptr;
    engine::ScrollView* m_ScrollView = nullptr;
    engine::Layer* m_Container = nullptr;
    engine::Menu* m_Menu = nullptr;
    // In index order, null where the adapter gave no item; the items are held by the grid and,
    // while on the stage, by m_Menu.
    std::vector<engine::MenuItem*> m_MenuItems;

protected:
    KDGridView() = default;

    void layoutView();
    // The content's size and the scroll limits for the adapter's count, the offset back at the
    // start; false when there is nothing to lay out.
    bool layoutContainer();
    // Item `index`'s place and index.
    void placeItem(int index, engine::MenuItem* item);
    void tellScrollEnd();
    // Completes or undoes the part of `distance` beyond whole steps, animated.
    void adjustScrollView(float distance);
    void unlock();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    ItemClickCallback m_ItemClickCall;
    KDGridViewScrollCallback* m_ScrollCallback = nullptr;
    bool m_ScrollEnable = true;
    bool m_Locked = false;
    bool m_MenuTouched = false;
    bool m_Scrollable = false;
    engine::RefPtr<KDAdapter> m_Adapter;
    engine::Point m_TouchBeganPoint;
    float m_BeganOffset = 0.f;
    float m_AdjustStep = 0.f;
    float m_MinOffsetY = 0.f;
    float m_MinOffsetX = 0.f;
    bool m_AutoAdjustStep = true;

private:
    bool isHorizontal() const;
    bool isVisibleWithAncestors() const;
    // The scroll position along the scrolled axis; 0 for a grid that scrolls both ways.
    float snapOffset() const;
    // The scroll position along the stepped axis: x for a horizontal grid, y otherwise.
    float stepOffset() const;
    float minimumOffset() const;
    // Moves the content to `offset` along the stepped axis over `duration`, then unlocks.
    void scrollStepTo(float offset, float duration, float unlockDelay);
    void onItemClicked(engine::Ref* sender);
    bool isStaging() const { return m_StagingMargin >= 0.f; }
    // The items whose cells lie within the staging margin of the view at the scroll position.
    void wantedRange(size_t& begin, size_t& end) const;
    // Takes the items that left the wanted range off the stage and places and adds those that
    // came into it.
    void restage();
    void stageItem(size_t index);

    engine::RefPtr<engine::EventListenerTouchOneByOne> m_TouchListener;
    // The current touch began during a snap or a step: it is ignored to its end, so that it
    // cannot start a snap measured from a position in the middle of the animation.
    bool m_TouchBeganLocked = false;
    // Holds m_MenuItems, on the stage or not.
    std::vector<engine::RefPtr<engine::MenuItem>> m_HeldItems;
    float m_StagingMargin = -1.f;
    // With a staging margin, the range of m_MenuItems on the stage.
    size_t m_StagedBegin = 0;
    size_t m_StagedEnd = 0;
};
