// The decoration stage of the finished treat: the treat of its recipe in the middle, a bar of the
// recipe's topping categories hanging from the top, a panel of the open category's items and a
// reset button; picked toppings are tool sprites the player drags about the treat.
#pragma once

#include <string>
#include <vector>

#include "Classes/BaseLayer.h"
#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/GameData.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"

namespace engine {
class Layer;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine

class KDGridView;
class StepHost;
class ToolSprite;
class UnitScrollView;
struct DecorationCategory;
struct Recipe;

class DecorationLayer : public BaseLayer, public ToolSpriteDelegate {
public:
    // The face of a cake pop: one tool, whose picture each later face pick replaces.
    static constexpr int kFaceToolTag = 10;
    // Extras that sway between two pictures.
    static constexpr int kAnimatedExtraTag = 11;
    static constexpr int kExtraAnimationActionTag = 0xDEC0;
    static constexpr int kResetDialogCode = 102;
    static constexpr int kNoCategory = -1;

    // Content sub-layer z-orders.
    static constexpr int kBottomLayerZOrder = 1;
    static constexpr int kEatLayerZOrder = 5;
    static constexpr int kDecorationLayerZOrder = 10;
    static constexpr int kCategoryBarZOrder = 10;
    static constexpr int kItemPanelZOrder = 20;
    static constexpr int kResetButtonZOrder = 20;
    static constexpr int kDialogZOrder = 9999;

    static constexpr const char* kBackgroundPicture = "images/cakePop/Ingredients/bg_2.jpg";
    static constexpr const char* kPanelPicture = "images/ui/frame1.png";
    static constexpr const char* kCellPicture = "images/ui/cell.png";
    static constexpr const char* kIconRoot = "images/Category";
    static constexpr const char* kResetPicture = "images/ui/btn_4.png";

    // For the recipe's treat in `flavourIndex`; nullptr, with a log line, when there is no recipe
    // or the flavour is not one of its own. The stage makes the three shared layers of GameData.h
    // and points the globals at them while it lives (see docs/DESIGN.md).
    static DecorationLayer* create(StepHost* host, const Recipe* recipe, int flavourIndex);
    ~DecorationLayer() override;

    // The recipe's categories into the pager's item lists.
    bool initData() override;
    // The treat, the category bar, the item panel and the reset button.
    bool initUI() override;
    // Takes the extras back from wherever the eating stage showed them, unlocks every topping
    // and sets the host up for decorating.
    void onEnter() override;

    // A category button: opens it, switches to it or closes it.
    void onTypeItemClick(int tag, engine::MenuItem* item, int index);
    // An item of the open category: puts it on the treat and closes the panel.
    void onGridItemCallback(int tag, engine::MenuItem* item, int index);
    void resetCallback(engine::Ref* sender, engine::Button::TouchEventType type);
    void onPositiveClick(void* data) override;
    void onNegativeClick(void* data) override;
    // The most recently touched topping comes to the top of its layer (the face excepted).
    void onTouchDown(ToolSprite* tool, engine::Touch* touch) override;

    // The picture of item `index` of a category, "images/Category/<name>/<name><index>.png".
    static std::string itemPicture(const std::string& category, int index);
    // Extras 4, 23, 24 and 26 sway.
    static bool isAnimatedExtra(int index);
    // The scale of the ice cream for the layout offset's x: smaller on wide screens.
    static float iceCreamScale(float offsetX);

    StepHost* getHost() const { return m_pHost; }
    const Recipe& getRecipe() const { return *m_pRecipe; }
    int getFlavorType() const { return m_iFlavorType; }
    int getProjectType() const;
    engine::Layer* getEatLayer() const { return m_pEatNode.get(); }
    engine::Layer* getExtrasLayer() const { return m_pExtrasNode.get(); }
    engine::Layer* getBottomLayer() const { return m_pBottomNode.get(); }
    // The treat's plain sprites in the recipe's order (for the cake pop the ball and the stick,
    // for the ice cream the cone and the scoop), or null.
    engine::Sprite* getTreatPart(int index) const;
    // The part a stand category repaints (the cake pop's stick), or null.
    engine::Sprite* getStand() const;
    // The part whose box bounds the toppings.
    engine::Sprite* getToppingArea() const;
    KDGridView* getCategoryBar() const { return m_pCategoryBar; }
    UnitScrollView* getItemPanel() const { return m_pItemPanel; }
    engine::Button* getResetButton() const { return m_pResetBtn; }
    ToolSprite* getFaceTool() const { return m_pFaceTool; }
    // The open category: its index (kNoCategory when none) and its button.
    int getOpenCategory() const { return m_iOpenCategory; }
    engine::MenuItem* getOpenCategoryButton() const { return m_pOpenCategoryBtn; }
    int getCategoryTotal() const;
    const std::string& getCategoryName(int index) const;
    int getCategoryCount(int index) const;
    const std::string& getButtonPicture(int index, bool open) const;

protected:
    friend class BaseLayer;
    DecorationLayer(StepHost* host, const Recipe* recipe, int flavourIndex);

private:
    // Writes the recipe's categories into TOOL_ITEM_PATH and TOOL_ITEM_NUMS.
    void fillItemLists() const;
    // The picture a treat part shows at first.
    std::string partPicture(int index) const;
    bool buildTreat();
    bool buildCategoryBar();
    bool buildItemPanel();
    bool buildResetButton();
    // The category button shows its normal or open picture.
    void showButtonPicture(engine::MenuItem* button, int index, bool open);
    void closeCategory();
    // A new topping tool of the category at the start point, in the category's layer and area.
    ToolSprite* addTopping(const std::string& picture, const DecorationCategory& category);
    static void runExtraAnimation(ToolSprite* tool, int index);
    void resetTreat();
    static bool isResetAnswer(void* data);

    // Hosts the stage; not owned.
    StepHost* m_pHost = nullptr;
    // Lives for as long as the program (or the test that added it to the book).
    const Recipe* m_pRecipe = nullptr;
    int m_iFlavorType = 0;

    // The shared layers; the globals point at them while this stage lives.
    engine::RefPtr<engine::Layer> m_pExtrasNode;
    engine::RefPtr<engine::Layer> m_pEatNode;
    engine::RefPtr<engine::Layer> m_pBottomNode;

    // Children of the shared layers or of the sub-layers; not owned here.
    std::vector<engine::Sprite*> m_treatParts;
    KDGridView* m_pCategoryBar = nullptr;
    UnitScrollView* m_pItemPanel = nullptr;
    engine::Button* m_pResetBtn = nullptr;
    ToolSprite* m_pFaceTool = nullptr;
    engine::MenuItem* m_pOpenCategoryBtn = nullptr;
    int m_iOpenCategory = kNoCategory;
};
