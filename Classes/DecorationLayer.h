// The decoration stage of the finished treat: the cake pop or the ice cream in the middle, a bar of
// four topping categories hanging from the top of the screen, a panel of the open category's
// items, and a reset button. Picked toppings become tool sprites the player drags about the
// treat.
//
// The stage makes three shared layers when it is constructed and keeps them in the globals of
// GameData.h for the eating stage: g_pEatLayer (the treat and its edible toppings),
// g_pDecorationLayer (the extras, which are not eaten) and g_pBottomLayer (the cake pop's stick).
// It holds a reference to each for as long as it lives and clears the globals when it goes.
#pragma once

#include <string>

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

class GameLayer;
class KDGridView;
class ToolSprite;
class UnitScrollView;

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
    static constexpr const char* kStartStickPicture = "images/cakePop/Ingredients/sticks0.png";
    static constexpr const char* kConePicture = "images/iceCream/decoration/eggRroll.png";
    static constexpr const char* kPanelPicture = "images/ui/frame1.png";
    static constexpr const char* kCellPicture = "images/ui/cell.png";
    static constexpr const char* kIconRoot = "images/Category";
    static constexpr const char* kResetPicture = "images/ui/btn_4.png";

    // For the treat finished last (g_iProjectType) in `flavourIndex`; nullptr, with a log line,
    // when no treat is finished, the flavour is not one of the recipe's or a picture is missing.
    static DecorationLayer* create(GameLayer* gameLayer, int flavourIndex);
    ~DecorationLayer() override;

    // The category tables and the item lists of the pager for the treat.
    bool initData() override;
    // The treat, the category bar, the item panel and the reset button.
    bool initUI() override;
    // Takes the extras back from wherever the eating stage showed them, unlocks every topping
    // and sets the game layer up for decorating.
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

    GameLayer* getGameLayer() const { return m_pGameLayer; }
    int getFlavorType() const { return m_iFlavorType; }
    int getProjectType() const { return m_iProjectType; }
    engine::Layer* getEatLayer() const { return m_pEatNode.get(); }
    engine::Layer* getExtrasLayer() const { return m_pExtrasNode.get(); }
    engine::Layer* getBottomLayer() const { return m_pBottomNode.get(); }
    // The treat's plain sprites: the cake ball and stick, or the cone and scoop.
    engine::Sprite* getCakeBall() const { return m_pCakeBall; }
    engine::Sprite* getStick() const { return m_pStick; }
    engine::Sprite* getCone() const { return m_pCone; }
    engine::Sprite* getScoop() const { return m_pScoop; }
    KDGridView* getCategoryBar() const { return m_pCategoryBar; }
    UnitScrollView* getItemPanel() const { return m_pItemPanel; }
    engine::Button* getResetButton() const { return m_pResetBtn; }
    ToolSprite* getFaceTool() const { return m_pFaceTool; }
    // The open category: its index (kNoCategory when none) and its button.
    int getOpenCategory() const { return m_iOpenCategory; }
    engine::MenuItem* getOpenCategoryButton() const { return m_pOpenCategoryBtn; }
    const std::string& getCategoryName(int index) const;
    int getCategoryCount(int index) const;
    const std::string& getButtonPicture(int index, bool open) const;

protected:
    friend class BaseLayer;
    DecorationLayer(GameLayer* gameLayer, int flavourIndex);

private:
    bool isCakePop() const { return m_iProjectType == kProjectCakePop; }
    // Writes the recipe's four categories into TOOL_ITEM_PATH and TOOL_ITEM_NUMS.
    void fillItemLists() const;
    bool buildTreat();
    bool buildCategoryBar();
    bool buildItemPanel();
    bool buildResetButton();
    // The category button shows its normal or open picture.
    void showButtonPicture(engine::MenuItem* button, int index, bool open);
    void closeCategory();
    // A new topping tool at the start point in `parent`, bounded by `area` grown by the deltas.
    ToolSprite* addTopping(const std::string& picture, engine::Node* parent, int z,
                           engine::Node* area, float dx, float dy, float dw, float dh);
    static void runExtraAnimation(ToolSprite* tool, int index);
    void resetTreat();
    static bool isResetAnswer(void* data);

    // Hosts the stage; not owned.
    GameLayer* m_pGameLayer = nullptr;
    int m_iFlavorType = 0;
    // The recipe read at construction, so that the stage keeps its treat whatever comes later.
    int m_iProjectType = 0;

    // The shared layers; the globals point at them while this stage lives.
    engine::RefPtr<engine::Layer> m_pExtrasNode;
    engine::RefPtr<engine::Layer> m_pEatNode;
    engine::RefPtr<engine::Layer> m_pBottomNode;

    // Children of the shared layers or of the sub-layers; not owned here.
    engine::Sprite* m_pCakeBall = nullptr;
    engine::Sprite* m_pStick = nullptr;
    engine::Sprite* m_pCone = nullptr;
    engine::Sprite* m_pScoop = nullptr;
    KDGridView* m_pCategoryBar = nullptr;
    UnitScrollView* m_pItemPanel = nullptr;
    engine::Button* m_pResetBtn = nullptr;
    ToolSprite* m_pFaceTool = nullptr;
    engine::MenuItem* m_pOpenCategoryBtn = nullptr;
    int m_iOpenCategory = kNoCategory;

    // The recipe's categories, in the order of the bar.
    std::string m_categoryNames[kDecorationCategoryCount];
    int m_categoryCounts[kDecorationCategoryCount] = {0, 0, 0, 0};
    const std::string* m_normalButtons = nullptr;
    const std::string* m_openButtons = nullptr;
};
