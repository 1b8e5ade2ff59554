/*
 * Plays the plating step: two plates and a draggable piece slide in, a hand shows the way, and
 * drops on the left plate reveal hidden pieces one by one. initUI builds everything and starts the
 * entrances, whose callbacks run showHint and so unlock dragging. From then on the
 * ToolSpriteDelegate callbacks drive the step, with m_iPiecesAdded serving both as the progress
 * count and as the tag of the next hidden piece. The fourth reveal hands over the decoration
 * stage.
 */
#include "Classes/recipes/CakePopStep04.h"

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/GameData.h"
#include "Classes/recipes/Recipes.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// Where the hand starts showing the way, in the 960 x 640 design area.
const engine::Point kHandStart(770.f, 240.f);

constexpr float kEntranceSeconds = 1.2f;
constexpr float kHintPauseSeconds = 0.2f;
constexpr float kHintTravelSeconds = 1.2f;
// Counted from the carried piece's arrival. The hint takes 0.2 + 1.2 + 0.2 = 1.6 seconds before it
// frees the piece, so the drop target, added after 0.4, is in place before the first drag; keep
// this delay below the hint's total.
constexpr float kTargetDelaySeconds = 0.4f;

// Positions in the left plate's own coordinates, by index: the balls and, beside each, the
// added piece with that tag.
const engine::Point kBallPositions[CakePopStep04::kPieceCount] = {
    {85.f, 145.f}, {185.f, 160.f}, {190.f, 75.f}, {75.f, 60.f}};
// Each added piece sits 45 to the right of its ball at the same height, as 85 + 45 = 130 for index
// 0, and its lower z-order puts it behind the ball where they overlap.
const engine::Point kAddedPiecePositions[CakePopStep04::kPieceCount] = {
    {130.f, 145.f}, {230.f, 160.f}, {235.f, 75.f}, {120.f, 60.f}};

}  // namespace

CakePopStep04* CakePopStep04::create(StepHost* host, int flavour) {
    return createLayer<CakePopStep04>(host, flavour);
}

// Must pass before initUI runs, since initUI indexes flavorImagePath with m_iFlavour and makes no
// check of its own.
bool CakePopStep04::initData() {
    return kCakePopRecipe.checkFlavour("CakePopStep04", m_iFlavour);
}

bool CakePopStep04::initUI() {
    const float visibleWidth = m_visibleSize.width;

    m_pLeftPlate = engine::Sprite::create(kLeftPlatePicture);
    m_pRightPlate = engine::Sprite::create(kRightPlatePicture);
    m_pCarriedPiece = ToolSprite::create(kCarriedPiecePicture, nullptr);
    m_pHandHint = engine::Sprite::create(kHandHintPicture);
    if (!m_pLeftPlate || !m_pRightPlate || !m_pCarriedPiece || !m_pHandHint) {
        engine::logError("CakePopStep04: a picture of the plating step could not be made");
        return false;
    }

    place(m_pLeftPlate, -m_pLeftPlate->getContentSize().width / 2.f, 223.5f);
    for (int i = 0; i < kPieceCount; ++i) {
        engine::Sprite* ball = engine::Sprite::create(flavorImagePath[m_iFlavour]);
        engine::Sprite* added = engine::Sprite::create(kAddedPiecePicture);
        if (!ball || !added) {
            engine::logError("CakePopStep04: a cake ball or an added piece could not be made");
            return false;
        }
        ball->setPosition(kBallPositions[i]);
        m_pLeftPlate->addChild(ball, kBallZOrder);
        added->setPosition(kAddedPiecePositions[i]);
        added->setVisible(false);
        // The tag is the order of reveal: getAddedPiece looks the piece up by it, using the
        // current count.
        added->setTag(i);
        m_pLeftPlate->addChild(added, kAddedPieceZOrder);
    }
    addToContentLayer(m_pLeftPlate, kLeftPlateZOrder);
    m_pLeftPlate->runAction(bounceTo(kEntranceSeconds, 369.5f, 223.5f));

    place(m_pRightPlate, visibleWidth + m_pRightPlate->getContentSize().width / 2.f, 257.f);
    addToContentLayer(m_pRightPlate, kRightPlateZOrder);
    m_pRightPlate->runAction(bounceTo(kEntranceSeconds, 770.f, 257.f));

    place(m_pCarriedPiece, visibleWidth + m_pCarriedPiece->getContentSize().width / 2.f, 257.f);
    m_pCarriedPiece->setDrag(true);
    m_pCarriedPiece->setDragBack(true);
    m_pCarriedPiece->setDelegate(this);
    m_pCarriedPiece->cancelEvent(true);
    m_pCarriedPiece->setNeedDragBack(true);
    // A drop counts where the piece's lower-left corner is, not where the finger is.
    m_pCarriedPiece->setResponsePoint(engine::Point(0.f, 0.f));
    addToContentLayer(m_pCarriedPiece, kCarriedPieceZOrder);
    m_pCarriedPiece->runAction(engine::Sequence::create(
        bounceTo(kEntranceSeconds, 770.f, 257.f),
        engine::CallFunc::create([this]() { showHint(); }),
        engine::DelayTime::create(kTargetDelaySeconds), engine::CallFunc::create([this]() {
            m_pCarriedPiece->addRectByNode(m_pLeftPlate, nullptr);
        })));

    place(m_pHandHint, kHandStart.x, kHandStart.y);
    m_pHandHint->setVisible(false);
    addToContentLayer(m_pHandHint, kHandHintZOrder);
    return true;
}

// A tag outside 0 to 3 gives null, which onTouchUpInRect relies on once the count has reached 4.
engine::Sprite* CakePopStep04::getAddedPiece(int tag) const {
    if (tag < 0 || tag >= kPieceCount) {
        return nullptr;
    }
    return dynamic_cast<engine::Sprite*>(m_pLeftPlate->getChildByTag(tag));
}

void CakePopStep04::showHint() {
    m_pHandHint->setVisible(true);
    m_pHandHint->runAction(engine::Sequence::create(
        engine::DelayTime::create(kHintPauseSeconds),
        engine::MoveTo::create(kHintTravelSeconds, layoutPoint(369.5f, 215.5f)),
        engine::DelayTime::create(kHintPauseSeconds), engine::CallFunc::create([this]() {
            // The member is cleared before the sprite goes, so getHandHint cannot return a removed
            // sprite.
            engine::Sprite* hint = m_pHandHint;
            m_pHandHint = nullptr;
            hint->removeFromParentAndCleanup(true);
            m_pCarriedPiece->cancelEvent(false);
            // Taken now that the piece is at rest; at creation its position was still off the
            // screen.
            m_pCarriedPiece->setOriginalPoint(m_pCarriedPiece->getPosition());
        })));
}

void CakePopStep04::onTouchDown(ToolSprite* sprite, engine::Touch* /*touch*/) {
    // Set rather than added to, so a second finger on the piece does not raise it twice.
    if (sprite == m_pCarriedPiece) {
        sprite->setLocalZOrder(kCarriedPieceZOrder + kToolSpriteHeldZOrderRaise);
    }
}

void CakePopStep04::onTouchUp(ToolSprite* sprite, engine::Touch* /*touch*/) {
    if (sprite == m_pCarriedPiece) {
        sprite->setLocalZOrder(kCarriedPieceZOrder);
    }
}

void CakePopStep04::onTouchUpInRect(ToolSprite* sprite, engine::Touch* /*touch*/,
                                    const engine::Rect& /*rect*/, int /*index*/) {
    if (sprite != m_pCarriedPiece) {
        return;
    }
    // Hidden at the drop, so the trip home is not seen; onMoveBackCallback shows the piece again.
    sprite->setVisible(false);
    engine::Sprite* added = getAddedPiece(m_iPiecesAdded);
    if (!added || added->isVisible()) {
        return;
    }
    added->setVisible(true);
    ++m_iPiecesAdded;
    AudioHelp::getInstance()->playEffect("add.mp3");
    // Reached once: a later drop would ask for tag 4, get null and return above, so the decoration
    // is not handed over twice.
    if (m_iPiecesAdded == kPieceCount) {
        handOverDecoration(kCakePopRecipe, m_iFlavour);
    }
}

void CakePopStep04::onMoveBackCallback(ToolSprite* sprite) {
    if (sprite != m_pCarriedPiece) {
        return;
    }
    sprite->setVisible(true);
    // After the fourth piece the carried one is shown again but no longer reacts to touch.
    if (m_iPiecesAdded >= kPieceCount) {
        sprite->cancelEvent(true);
    }
}
