// The first ice-cream step, mixing: four ingredients onto the dish, a flavour from the chooser,
// 400 stirring moves through the mixture's pictures, then the freezing step is handed over.
#pragma once

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/StepLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"

namespace engine {
class MenuItem;
class Sprite;
class Texture;
}  // namespace engine

class UnitScrollView;

class IceCreamStep01 : public StepLayer, public ToolSpriteDelegate {
public:
    // Tool tags: the four ingredients (ingredientPath order) and the spoon.
    enum ToolTag {
        kMilkTag = 0,
        kFirstEggTag = 1,
        kSecondEggTag = 2,
        kSugarTag = 3,
        kSpoonTag = 4
    };
    // Stirring moves at which the mixture takes its next picture; the last one ends the step.
    static constexpr int kStirStage3 = 100;
    static constexpr int kStirStage4 = 200;
    static constexpr int kStirStage5 = 300;
    static constexpr int kStirDone = 400;
    static constexpr const char* kBackgroundPicture = "images/bg_4.jpg";
    static constexpr const char* kGrapePicture4 = "images/iceCream/2.mixing/grape_4.png";
    static constexpr const char* kGrapePicture5 = "images/iceCream/2.mixing/grape_5.png";
    static constexpr const char* kGrapePicture6 = "images/iceCream/2.mixing/grape_6.png";

    // nullptr when the step cannot be built.
    static IceCreamStep01* create(StepHost* host);

    void onEnter() override;

    void onTouchDown(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchMove(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUpInRect(ToolSprite* sprite, engine::Touch* touch, const engine::Rect& rect,
                         int index) override;
    void onMoveBackCallback(ToolSprite* sprite) override;

    // The flavour button's touch handler: a release opens or closes the chooser.
    void clickCallback(engine::Ref* sender, engine::Button::TouchEventType type);
    // The chooser's item click: picks flavour `index`, once.
    void onTypeItemClick(int type, engine::MenuItem* item, int index);

    engine::Sprite* getBottomPlate() const { return m_pBottomPlate; }
    engine::Sprite* getTopPlate() const { return m_pTopPlate; }
    engine::Sprite* getTray() const { return m_pTray; }
    ToolSprite* getIngredient(int tag) const;
    int getAddedCount() const { return m_iAddedCount; }
    bool isChooserOpen() const { return m_bChooserOpen; }
    UnitScrollView* getChooser() const { return m_pChooser; }
    engine::Button* getFlavourButton() const { return m_pFlavourButton; }
    engine::Sprite* getMixture() const { return m_pMixture; }
    bool isStirring() const { return m_bStirring; }
    int getStirCount() const { return m_iStirCount; }
    int getFlavour() const { return m_iFlavour; }
    ToolSprite* getSpoon() const { return m_pSpoon; }
    // The pictures the mixture takes at 200, 300 and 400 moves (0, 1, 2); null before the pick.
    engine::Texture* getMixTexture(int stage) const;

protected:
    friend class BaseLayer;
    explicit IceCreamStep01(StepHost* host) : StepLayer(host) {}

    bool initUI() override;

private:
    void buildChooser();
    void bringInTopPlate();
    void bringInTray();
    void bringInIngredients();
    void sendTrayAway();
    void bringInFlavourButton();
    void prepareMixTextures();
    void dropTopping();
    void startMixture(engine::Sprite* topping);
    void centrePlates();
    void bringInSpoon();
    void stir();
    // Shows mixing picture `stage` (0: picture 4) and lets the step's hold on it go.
    void applyMixTexture(int stage);
    void finishStirring();

    // Children of the content layer (the mixture of the top plate); not owned here.
    engine::Sprite* m_pBottomPlate = nullptr;
    engine::Sprite* m_pTopPlate = nullptr;
    engine::Sprite* m_pTray = nullptr;
    ToolSprite* m_pIngredients[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_iAddedCount = 0;
    bool m_bChooserOpen = false;
    UnitScrollView* m_pChooser = nullptr;
    engine::Button* m_pFlavourButton = nullptr;
    engine::Sprite* m_pMixture = nullptr;
    engine::Sprite* m_pAdded[4] = {nullptr, nullptr, nullptr, nullptr};
    bool m_bStirring = false;
    int m_iStirCount = 0;
    // -1 until a flavour is picked.
    int m_iFlavour = -1;
    // Mixing pictures 4 to 6, held by the step until each is shown or the step goes: the
    // texture cache may drop its own copy of those it loaded at a scene change in between.
    engine::RefPtr<engine::Texture> m_mixTextures[3];
    ToolSprite* m_pSpoon = nullptr;
};
