// The second and last ice-cream step, freezing: the ice and the flavour into the large bowl, the
// cover, the fridge and its clock, each drag shown first by a moving hand; then decoration.
#pragma once

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/StepLayer.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

class IcreCreamStep02 : public StepLayer, public ToolSpriteDelegate {
public:
    // Tool tags; the flavour picture inside the small bowl is tagged kFlavourLayerTag.
    enum Tag { kIceTag = 0, kFlavourBowlTag = 1, kFlavourLayerTag = 2, kLargeBowlTag = 3 };
    static constexpr float kIceFrameSeconds = 0.4f;
    static constexpr float kPourFrameSeconds = 0.35f;

    // nullptr when the step cannot be built.
    static IcreCreamStep02* create(StepHost* host, int flavour);

    void onTouchDown(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUpInRect(ToolSprite* sprite, engine::Touch* touch, const engine::Rect& rect,
                         int index) override;
    // Ice and flavour are both in: the cover, the wobble and the way to the fridge.
    void finishAddIngredient();

    int getFlavour() const { return m_iFlavour; }
    engine::Sprite* getFridge() const { return m_pFridge; }
    ToolSprite* getLargeBowl() const { return m_pLargeBowl; }
    ToolSprite* getIce() const { return m_pIce; }
    ToolSprite* getFlavourBowl() const { return m_pFlavourBowl; }
    engine::Texture* getFlavourTexture() const { return m_flavourTexture.get(); }
    int getPouredCount() const { return m_iPouredCount; }
    const engine::Rect& getFlavourLayerRect() const { return m_flavourLayerRect; }
    engine::Sprite* getClock() const { return m_pClock; }
    engine::Sprite* getHandHint() const { return m_pHandHint; }
    engine::Sprite* getFridgeBowl() const { return m_pFridgeBowl; }

protected:
    friend class BaseLayer;
    IcreCreamStep02(StepHost* host, int flavour) : StepLayer(host), m_iFlavour(flavour) {}

    bool initUI() override;

private:
    bool ownPouringPictures() const;
    void prepareFlavourTexture();
    bool buildFlavourBowl();
    void bringInLargeBowl();
    // The hand shows the way from where it is to `to` (a layout point), then hides and runs
    // `done`.
    void showTheWay(const engine::Point& to, float seconds, std::function<void()> done);
    void dropIce();
    void pourFlavour();
    void onePoured();
    void freeze();
    void runClock();

    // 0 to 8, as chosen in the mixing step.
    int m_iFlavour = 0;
    // Children of the step's layers; not owned here.
    engine::Sprite* m_pFridge = nullptr;
    ToolSprite* m_pLargeBowl = nullptr;
    ToolSprite* m_pIce = nullptr;
    ToolSprite* m_pFlavourBowl = nullptr;
    // The flavour picture in the small bowl; null for chocolate and chocolate chip. Held by the
    // step until the pour has ended, grape's too, which the texture cache may drop at a scene
    // change in between.
    engine::RefPtr<engine::Texture> m_flavourTexture;
    int m_iPouredCount = 0;
    // The flavour picture's box in the small bowl's space: the frame of each shifted pour frame.
    engine::Rect m_flavourLayerRect;
    engine::Sprite* m_pClock = nullptr;
    engine::Sprite* m_pClockFace = nullptr;
    engine::Sprite* m_pShortHand = nullptr;
    engine::Sprite* m_pLongHand = nullptr;
    engine::Sprite* m_pHandHint = nullptr;
    // The bowl in the open fridge.
    engine::Sprite* m_pFridgeBowl = nullptr;
};
