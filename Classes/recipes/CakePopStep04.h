// The fourth and last cake-pop step, plating: four drops of the piece on the balls' plate make the
// cake pops, then the decoration stage waits behind the next button.
#pragma once

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/StepLayer.h"

namespace engine {
class Sprite;
}

class ToolSprite;

class CakePopStep04 : public StepLayer, public ToolSpriteDelegate {
public:
    static constexpr int kPieceCount = 4;

    // Z-orders in the content sub-layer, and of the balls and added pieces within the left plate.
    static constexpr int kLeftPlateZOrder = 1;
    static constexpr int kRightPlateZOrder = 1;
    static constexpr int kCarriedPieceZOrder = 5;
    static constexpr int kHandHintZOrder = 300;
    static constexpr int kBallZOrder = 2;
    static constexpr int kAddedPieceZOrder = 1;

    static constexpr const char* kLeftPlatePicture = "images/cakePop/Ingredients/panzi5.png";
    static constexpr const char* kRightPlatePicture = "images/cakePop/Ingredients/panzi1.png";
    static constexpr const char* kCarriedPiecePicture = "images/cakePop/Ingredients/panzi2.png";
    static constexpr const char* kAddedPiecePicture = "images/cakePop/Ingredients/baozi4.png";
    static constexpr const char* kHandHintPicture = "images/ui/shou1_android.png";

    // nullptr, with a log line, for a flavour outside 0..5.
    static CakePopStep04* create(StepHost* host, int flavour);

    void onTouchDown(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;
    void onTouchUpInRect(ToolSprite* sprite, engine::Touch* touch, const engine::Rect& rect,
                         int index) override;
    void onMoveBackCallback(ToolSprite* sprite) override;

    int getFlavour() const { return m_iFlavour; }
    int getPiecesAdded() const { return m_iPiecesAdded; }
    engine::Sprite* getLeftPlate() const { return m_pLeftPlate; }
    engine::Sprite* getRightPlate() const { return m_pRightPlate; }
    ToolSprite* getCarriedPiece() const { return m_pCarriedPiece; }
    // Null once the hint is over.
    engine::Sprite* getHandHint() const { return m_pHandHint; }
    // The added piece with that tag (0..3) on the left plate, or null.
    engine::Sprite* getAddedPiece(int tag) const;

protected:
    friend class BaseLayer;
    CakePopStep04(StepHost* host, int flavour) : StepLayer(host), m_iFlavour(flavour) {}

    // Refuses a flavour the recipe tables do not have.
    bool initData() override;
    // The two plates, the balls and hidden added pieces, the carried piece and the hand hint,
    // with their entrances waiting for the stage.
    bool initUI() override;

private:
    // The carried piece has arrived: the hand travels to the left plate, then the piece is free.
    void showHint();

    // The flavour chosen in the recipe's first step, passed on unchanged.
    int m_iFlavour = 0;
    int m_iPiecesAdded = 0;
    // Children of the content sub-layer; not owned here.
    engine::Sprite* m_pLeftPlate = nullptr;
    engine::Sprite* m_pHandHint = nullptr;
    engine::Sprite* m_pRightPlate = nullptr;
    ToolSprite* m_pCarriedPiece = nullptr;
};
