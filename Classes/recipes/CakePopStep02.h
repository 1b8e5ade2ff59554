// The second cake-pop step, filling the tray: the spoon carries four portions of batter from the
// bowl to the tray in a fixed order, then the oven step is handed over.
#pragma once

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/StepLayer.h"

namespace engine {
class Sprite;
}

class ToolSprite;

class CakePopStep02 : public StepLayer, public ToolSpriteDelegate {
public:
    static constexpr int kPortionCount = 4;
    // The spoon's target rectangles, in the order they are added: the tray wins where they
    // overlap.
    enum Target { kTrayTarget = 0, kBowlTarget = 1 };

    // Z-orders in the content sub-layer.
    static constexpr int kTrayZOrder = 1;
    static constexpr int kBowlBackZOrder = 1;
    static constexpr int kPortionZOrder = 2;
    static constexpr int kBowlBatterZOrder = 2;
    static constexpr int kSpoonZOrder = 3;
    static constexpr int kBowlFrontZOrder = 5;

    static constexpr const char* kTrayPicture = "images/cakePop/Ingredients/kaolu1.png";
    static constexpr const char* kEmptySpoonPicture = "images/cakePop/Ingredients/shaozi1.png";
    static constexpr const char* kBowlFrontPicture = "images/cakePop/Ingredients/guo4.png";
    static constexpr const char* kBowlBackPicture = "images/cakePop/Ingredients/guo3.png";
    // "%s" is the flavour's name stem; every portion is picture 33.
    static constexpr const char* kPortionPattern = "images/cakePop/Ingredients/%s%d.png";
    static constexpr int kPortionPictureNumber = 33;

    // nullptr, with a log line, for a flavour outside 0..5.
    static CakePopStep02* create(StepHost* host, int flavour);

    // The bowl has arrived: the spoon comes in.
    void bowlMoveCallback();

    void onTouchDown(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUpInRect(ToolSprite* sprite, engine::Touch* touch, const engine::Rect& rect,
                         int index) override;
    void onMoveBackCallback(ToolSprite* sprite) override;

    int getFlavour() const { return m_iFlavour; }
    int getPortionsPlaced() const { return m_iPortionsPlaced; }
    bool isSpoonLoaded() const { return m_bSpoonLoaded; }
    engine::Sprite* getTray() const { return m_pTray; }
    // Null once the spoon has left.
    ToolSprite* getSpoon() const { return m_pSpoon; }
    engine::Sprite* getBowlBatter() const { return m_pBowlBatter; }
    // The portion with that tag (0..3), or null.
    engine::Sprite* getPortion(int tag) const;

protected:
    friend class BaseLayer;
    CakePopStep02(StepHost* host, int flavour) : StepLayer(host), m_iFlavour(flavour) {}

    // Refuses a flavour the recipe tables do not have.
    bool initData() override;
    // The tray, the spoon, the hidden portions and the bowl, with their entrances waiting for
    // the stage.
    bool initUI() override;

private:
    // The spoon is home from its entrance: it takes touches and knows its two targets.
    void spoonArrived();
    void dipSpoon();
    void fillPortion();
    // After the fourth portion: the spoon leaves to the right, then the oven step is handed over.
    void spoonLeaves();

    // The flavour chosen in the recipe's first step, passed on unchanged.
    int m_iFlavour = 0;
    int m_iPortionsPlaced = 0;
    // Children of the content sub-layer; not owned here.
    engine::Sprite* m_pTray = nullptr;
    ToolSprite* m_pSpoon = nullptr;
    engine::Sprite* m_pBowlBatter = nullptr;
    bool m_bSpoonLoaded = false;
};
