// The first cake-pop step, the batter: the flavour picked from a board, five ingredients poured
// into the bowl, then 21 beater cycles of the mixer hand the tray-filling step over.
#pragma once

#include <string>

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/StepLayer.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

class ToolSprite;
class UnitScrollView;

class CakePopStep01 : public StepLayer, public ToolSpriteDelegate {
public:
    // Tags: the ingredient tools, the mixer, the stir effect and the pouring sprites.
    enum Tag {
        kFlavourTag = 0,
        kFlourTag = 1,
        kFirstEggTag = 2,
        kSecondEggTag = 3,
        kWaterTag = 4,
        kMixerTag = 5,
        kStirEffectTag = 6,
        kFlavourPourTag = 7,
        kFlourPourTag = 8,
        kFirstEggPourTag = 9,
        kSecondEggPourTag = 10,
        kWaterPourTag = 11,
    };
    static constexpr int kIngredientCount = 5;
    // The flavour whose ingredient is dropped in whole rather than poured.
    static constexpr int kStrawberryFlavour = 3;
    // Beater cycles that finish the batter; the batter picture changes every kMixStageCycles.
    static constexpr int kMixCyclesToFinish = 21;
    static constexpr int kMixStageCycles = 3;

    static constexpr const char* kBackgroundPicture = "images/cakePop/Ingredients/bg_6.jpg";
    static constexpr const char* kBoardPicture = "images/cakePop/Ingredients/banzi1.png";
    static constexpr const char* kBowlFrontPicture = "images/cakePop/Ingredients/guo4.png";
    static constexpr const char* kBowlBackPicture = "images/cakePop/Ingredients/guo3.png";
    static constexpr const char* kFlourPicture = "images/cakePop/Ingredients/flour1.png";
    static constexpr const char* kFirstEggPicture = "images/cakePop/Ingredients/egg_0.png";
    static constexpr const char* kSecondEggPicture = "images/cakePop/Ingredients/egg.png";
    static constexpr const char* kWaterPicture = "images/cakePop/Ingredients/shui1.png";
    static constexpr const char* kStrawberryInBowlPicture =
        "images/cakePop/Ingredients/caomei2.png";
    static constexpr const char* kMixerPicture = "images/cakePop/Ingredients/jiqi2.png";
    static constexpr const char* kMixerButtonPicture = "images/cakePop/Ingredients/anniu.png";
    static constexpr const char* kBeaterPicture = "images/cakePop/Ingredients/jiqi3.png";
    static constexpr const char* kStirEffectPicture = "images/ui/transparent.png";
    // "%s" is the flavour's name stem, "%d" the picture number.
    static constexpr const char* kFlavourPicturePattern = "images/cakePop/Ingredients/%s%d.png";
    static constexpr const char* kIconRoot = "images/Category";
    static constexpr const char* kFlavourCategory = "cakepop flavors";

    // nullptr when the step cannot be built.
    static CakePopStep01* create(StepHost* host);

    void onEnter() override;

    // The list has dropped in: its icons slide in, and a moment later it takes taps.
    void gridviewBgMoveCallback();
    // A flavour icon tapped: only the index counts, and only the first tap.
    void onTypeItemClick(int gridTag, engine::MenuItem* item, int index);
    // The board has left: it is removed.
    void removeListItemCallback();
    // The five ingredients of the flavour slide onto the table.
    void addIngredient(int index);
    // true: the five ingredients ignore touches; false: they take them again.
    void setSpriteEnabled(bool b);
    // A pour has ended.
    void playAnimationCallback();
    // A beater cycle has ended.
    void mixCallback();

    void onTouchDown(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchMoveInRect(ToolSprite* sprite, engine::Touch* touch, const engine::Rect& rect,
                           int index) override;
    void onTouchUpInRect(ToolSprite* sprite, engine::Touch* touch, const engine::Rect& rect,
                         int index) override;
    void onMoveBackCallback(ToolSprite* sprite) override;

    // -1 until a flavour is chosen.
    int getFlavour() const { return m_iFlavour; }
    int getIngredientCount() const { return m_iIngredientCount; }
    int getMixCount() const { return m_iMixCount; }
    bool isStirReady() const { return m_bStirReady; }
    bool isPouring() const { return m_bPouring; }
    engine::Sprite* getBoard() const { return m_pBoard; }
    UnitScrollView* getFlavourList() const { return m_pFlavourList; }
    engine::Sprite* getBowlFront() const { return m_pBowlFront; }
    engine::Sprite* getBowlBack() const { return m_pBowlBack; }
    // The ingredient tool with that tag (0..4) while it is on the table, else null.
    ToolSprite* getIngredient(int tag) const;
    engine::Sprite* getBatter() const { return m_pBatter; }
    ToolSprite* getMixer() const { return m_pMixer; }
    engine::Sprite* getBeater() const { return m_pBeater; }
    engine::Sprite* getStirEffect() const { return m_pStirEffect; }

protected:
    friend class BaseLayer;
    explicit CakePopStep01(StepHost* host) : StepLayer(host) {}

    // The pager shows the six flavours as category 0.
    // The board, the flavour list and the bowl, with their entrances waiting for the stage.
    bool initUI() override;

private:
    // Icons pushed out to the left of the list, ready to slide in.
    void resetFlavourList();
    // At its start point, blocked, sliding to (targetX + layout offset, y).
    ToolSprite* makeIngredient(const std::string& picture, int tag, int z, bool fromLeft,
                               float targetX, float y);
    // Drops the ingredient into the bowl: the pour of its tag.
    void pour(ToolSprite* tool);
    // The batter, the mixer with its button and beater, the mixer's entrance.
    void bringMixer();
    void startStirring();
    void stopStirring();
    void finishBatter();
    void removeStirEffect();

    // All nodes below are in the content sub-layer (the beater in the mixer); not owned here.
    engine::Sprite* m_pBoard = nullptr;
    UnitScrollView* m_pFlavourList = nullptr;
    engine::Sprite* m_pBowlFront = nullptr;
    engine::Sprite* m_pBowlBack = nullptr;
    // By tag: flavour ingredient, flour, first egg, second egg, water; null once removed.
    ToolSprite* m_pIngredients[kIngredientCount] = {};
    int m_iFlavour = -1;
    int m_iIngredientCount = 0;
    engine::Sprite* m_pBatter = nullptr;
    ToolSprite* m_pMixer = nullptr;
    engine::Sprite* m_pBeater = nullptr;
    engine::Sprite* m_pStirEffect = nullptr;
    bool m_bStirReady = true;
    int m_iMixCount = 0;
    // A pour is playing: the ingredients stay blocked until it ends.
    bool m_bPouring = false;
    // The batter is finished and the next step handed over.
    bool m_bMixDone = false;
};
