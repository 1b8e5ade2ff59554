// The third cake-pop step, baking: the oven's button runs the timer, the door opens on the baked
// cake balls, each after its hint, then the plating step is handed over.
#pragma once

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/StepLayer.h"

namespace engine {
class Sprite;
}

class ToolSprite;

class CakePopStep03 : public StepLayer, public ToolSpriteDelegate {
public:
    enum Tag { kButtonTag = 10, kDoorTag = 11 };

    // Z-orders in the content sub-layer.
    static constexpr int kOvenZOrder = 1;
    static constexpr int kTimerZOrder = 1;
    static constexpr int kDoorZOrder = 3;
    static constexpr int kHandHintZOrder = 300;

    static constexpr const char* kOvenPicture = "images/cakePop/Ingredients/kaolu_1.png";
    static constexpr const char* kClosedDoorPicture = "images/cakePop/Ingredients/kaolu_4.png";
    // The door opening: frames 2 and 3 of this pattern; 3 is the open door it stays on.
    static constexpr const char* kDoorFramePattern = "images/cakePop/Ingredients/kaolu_%d.png";
    static constexpr const char* kTimerPicture = "images/cakePop/Ingredients/clock.png";
    static constexpr const char* kShortHandPicture = "images/cakePop/Ingredients/clock_1.png";
    static constexpr const char* kLongHandPicture = "images/cakePop/Ingredients/clock_2.png";
    static constexpr const char* kTimerFacePicture = "images/cakePop/Ingredients/clock_3.png";
    static constexpr const char* kButtonPicture = "images/cakePop/Ingredients/anniu1.png";
    static constexpr const char* kButtonPressedPicture = "images/cakePop/Ingredients/anniu2.png";
    static constexpr const char* kHandHintPicture = "images/ui/shou1_android.png";

    // nullptr, with a log line, for a flavour outside 0..5.
    static CakePopStep03* create(StepHost* host, int flavour);

    // Kept for the timer's own call-back; the timer's work is chained to its actions.
    void clockCallback();

    void onTouchDown(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;

    int getFlavour() const { return m_iFlavour; }
    engine::Sprite* getOven() const { return m_pOven; }
    ToolSprite* getDoor() const { return m_pDoor; }
    // Null once the timer has left.
    engine::Sprite* getTimer() const { return m_pTimer; }
    engine::Sprite* getShortHand() const { return m_pShortHand; }
    engine::Sprite* getLongHand() const { return m_pLongHand; }
    // Null once the door's hint is over.
    ToolSprite* getButton() const { return m_pButton; }
    engine::Sprite* getHandHint() const { return m_pHandHint; }
    bool isBaking() const { return m_bButtonPressed; }
    bool isDoorOpened() const { return m_bDoorOpened; }

protected:
    friend class BaseLayer;
    CakePopStep03(StepHost* host, int flavour) : StepLayer(host), m_iFlavour(flavour) {}

    // Refuses a flavour the recipe tables do not have.
    bool initData() override;
    // The oven with its contents and door, the timer with its hands, the button and the hand
    // hint, with their entrances waiting for the stage.
    bool initUI() override;

private:
    // The oven has arrived: the hand blinks at the button, which then takes a press.
    void showButtonHint();
    void pressButton();
    // The hands have turned: the timer hops, leaves, and the oven moves to the middle.
    void bakingDone();
    void ovenToCentre();
    // The oven is in the middle: the hand blinks at the door, which then takes a tap.
    void showDoorHint();
    void openDoor();

    // The flavour chosen in the recipe's first step, passed on unchanged.
    int m_iFlavour = 0;
    // Children of the content sub-layer or of the nodes named; not owned here.
    engine::Sprite* m_pOven = nullptr;
    ToolSprite* m_pDoor = nullptr;
    engine::Sprite* m_pTimer = nullptr;
    engine::Sprite* m_pShortHand = nullptr;
    engine::Sprite* m_pLongHand = nullptr;
    engine::Sprite* m_pTimerFace = nullptr;
    ToolSprite* m_pButton = nullptr;
    engine::Sprite* m_pHandHint = nullptr;
    // Each answers once, even to two fingers lifted one after the other.
    bool m_bButtonPressed = false;
    bool m_bDoorOpened = false;
};
