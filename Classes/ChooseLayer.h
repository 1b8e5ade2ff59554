// The recipe choice, the first step of every cooking flow: the cake pop on the left, the ice
// cream on the right. A tap on one slides the other away, centres the chosen picture and hands
// the first step of that recipe to the game layer.
#pragma once

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/StepLayer.h"

namespace engine {
class Sprite;
}

class ToolSprite;

class ChooseLayer : public StepLayer, public ToolSpriteDelegate {
public:
    enum ChoiceTag { kCakePopTag = 0, kIceCreamTag = 1, kMarkTag = 2 };
    static constexpr const char* kCakePopPicture = "images/ui/cake pop.png";
    static constexpr const char* kIceCreamPicture = "images/ui/ice cream.png";
    static constexpr const char* kMarkPicture = "images/ui/9.png";
    static constexpr float kChoiceScale = 0.8f;
    static constexpr float kSlideOutSeconds = 0.4f;
    static constexpr float kCentringSeconds = 0.5f;

    // nullptr when a picture cannot be loaded.
    static ChooseLayer* create(GameLayer* gameLayer);
    // The two choices with their hidden marks.
    bool initUI() override;

    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;

    ToolSprite* getCakePopChoice() const { return m_pCakePop; }
    ToolSprite* getIceCreamChoice() const { return m_pIceCream; }
    engine::Sprite* getCakePopMark() const { return m_pCakePopMark; }
    engine::Sprite* getIceCreamMark() const { return m_pIceCreamMark; }

protected:
    friend class BaseLayer;
    explicit ChooseLayer(GameLayer* gameLayer) : StepLayer(gameLayer) {}

private:
    ToolSprite* addChoice(const char* picture, int tag, float x, engine::Sprite*& mark);
    // Slides `other` off the screen by `dx`, then centres `chosen` and hands over.
    void handOver(ToolSprite* chosen, ToolSprite* other, float dx);
    void startFirstStep(int tag);

    // In the content sub-layer; not owned here.
    ToolSprite* m_pCakePop = nullptr;
    ToolSprite* m_pIceCream = nullptr;
    // Children of the choices; not owned here.
    engine::Sprite* m_pCakePopMark = nullptr;
    engine::Sprite* m_pIceCreamMark = nullptr;
};
