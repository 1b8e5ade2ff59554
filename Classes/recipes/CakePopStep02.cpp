/*
 * Fills the baking tray by dragging a spoon, with action call-backs leading in and out of the
 * touch phase. The bowl's slide ends in the spoon's slide, and the end of that one unlocks the
 * spoon and registers its drop targets. From then on, drops alternate between loading the spoon at
 * the bowl and showing the next hidden portion on the tray, tracked by a loaded flag and a count.
 * Once the count is full, the spoon's return home starts its exit, which creates the next step.
 */
#include "Classes/recipes/CakePopStep02.h"

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/GameData.h"
#include "Classes/recipes/CakePopStep03.h"
#include "Classes/recipes/Recipes.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// Spent twice in a row, by the bowl and then by the spoon, so the spoon stays blocked for about
// 1.2 + 1.2 = 2.4 seconds.
constexpr float kEntranceSeconds = 1.2f;
constexpr float kSpoonLeaveDelay = 0.2f;
constexpr float kSpoonLeaveSeconds = 0.5f;

// Portion positions on the layout, by tag.
const engine::Point kPortionPositions[CakePopStep02::kPortionCount] = {
    {224.5f, 267.f}, {285.5f, 296.5f}, {355.5f, 274.f}, {295.5f, 245.f}};

}  // namespace

CakePopStep02* CakePopStep02::create(StepHost* host, int flavour) {
    return createLayer<CakePopStep02>(host, flavour);
}

// The flavour indexes the picture tables in initUI() and dipSpoon() with no further check, so a
// bad one has to be refused here.
bool CakePopStep02::initData() {
    return kCakePopRecipe.checkFlavour("CakePopStep02", m_iFlavour);
}

bool CakePopStep02::initUI() {
    const float visibleWidth = m_visibleSize.width;

    m_pTray = engine::Sprite::create(kTrayPicture);
    m_pSpoon = ToolSprite::create(kEmptySpoonPicture, nullptr);
    engine::Sprite* bowlFront = engine::Sprite::create(kBowlFrontPicture);
    engine::Sprite* bowlBack = engine::Sprite::create(kBowlBackPicture);
    m_pBowlBatter = engine::Sprite::create(flavorImage[m_iFlavour]);
    if (!m_pTray || !m_pSpoon || !bowlFront || !bowlBack || !m_pBowlBatter) {
        engine::logError("CakePopStep02: a picture of the tray step could not be made");
        return false;
    }

    place(m_pTray, -m_pTray->getContentSize().width / 2.f, 323.5f);
    addToContentLayer(m_pTray, kTrayZOrder);
    m_pTray->runAction(bounceTo(kEntranceSeconds, 290.f, 323.5f));

    place(m_pSpoon, visibleWidth + m_pSpoon->getContentSize().width / 2.f, 440.f);
    m_pSpoon->setDrag(true);
    m_pSpoon->setDragBack(true);
    // Blocked while it is off screen and sliding in; spoonArrived() lifts this.
    m_pSpoon->cancelEvent(true);
    m_pSpoon->setNeedDragBack(true);
    m_pSpoon->setDelegate(this);
    addToContentLayer(m_pSpoon, kSpoonZOrder);

    // First and last picture number are the same, so the list holds one path, shared by the four
    // portions.
    const std::string portionPicture = framePaths(kPortionPattern, kPortionPictureNumber,
                                                  kPortionPictureNumber, flavorType[m_iFlavour])
                                           .front();
    // The tag is also the filling order: fillPortion() looks up the portion whose tag equals the
    // number already placed.
    for (int i = 0; i < kPortionCount; ++i) {
        engine::Sprite* portion = engine::Sprite::create(portionPicture);
        if (!portion) {
            engine::logError("CakePopStep02: portion %s could not be made", portionPicture.c_str());
            return false;
        }
        portion->setTag(i);
        portion->setVisible(false);
        place(portion, kPortionPositions[i].x, kPortionPositions[i].y);
        addToContentLayer(portion, kPortionZOrder);
    }

    place(bowlFront, visibleWidth + bowlFront->getContentSize().width / 2.f, 263.f);
    addToContentLayer(bowlFront, kBowlFrontZOrder);
    // The back half of the bowl runs a clone, and it alone carries the call-back, so the spoon is
    // sent in once.
    engine::ActionInterval* bowlMove = bounceTo(kEntranceSeconds, 696.5f, 263.f);
    bowlFront->runAction(bowlMove);
    place(bowlBack, visibleWidth + bowlBack->getContentSize().width / 2.f, 263.f);
    addToContentLayer(bowlBack, kBowlBackZOrder);
    bowlBack->runAction(engine::Sequence::create(
        bowlMove->clone(), engine::CallFunc::create([this]() { bowlMoveCallback(); })));

    place(m_pBowlBatter, visibleWidth + m_pBowlBatter->getContentSize().width / 2.f, 275.f);
    addToContentLayer(m_pBowlBatter, kBowlBatterZOrder);
    m_pBowlBatter->runAction(bounceTo(kEntranceSeconds, 700.f, 275.f));
    return true;
}

// The range check turns a full tray into null: with four placed, fillPortion() asks for tag 4 and
// gets nothing.
engine::Sprite* CakePopStep02::getPortion(int tag) const {
    if (tag < 0 || tag >= kPortionCount) {
        return nullptr;
    }
    return dynamic_cast<engine::Sprite*>(getContentLayer()->getChildByTag(tag));
}

void CakePopStep02::bowlMoveCallback() {
    if (!m_pSpoon) {
        return;
    }
    m_pSpoon->runAction(
        engine::Sequence::create(bounceTo(kEntranceSeconds, 780.f, 440.f),
                                 engine::CallFunc::create([this]() { spoonArrived(); })));
}

// Home is recorded here because the spoon was created off screen and has just reached its resting
// place. The tray must be added before the bowl, since onTouchUpInRect() compares the index with
// Target; swapped, a drop on the tray would dip the spoon.
void CakePopStep02::spoonArrived() {
    m_pSpoon->setOriginalPoint(m_pSpoon->getPosition());
    m_pSpoon->cancelEvent(false);
    m_pSpoon->addRectByNode(m_pTray, nullptr);
    m_pSpoon->addRectByNode(m_pBowlBatter, nullptr);
}

void CakePopStep02::onTouchDown(ToolSprite* sprite, engine::Touch* /*touch*/) {
    // Raised over everything while held; set rather than added to, so a second finger on the
    // spoon does not raise it twice.
    if (sprite == m_pSpoon) {
        sprite->setLocalZOrder(kSpoonZOrder + kToolSpriteHeldZOrderRaise);
    }
}

void CakePopStep02::onTouchUp(ToolSprite* /*sprite*/, engine::Touch* /*touch*/) {}

void CakePopStep02::onTouchUpInRect(ToolSprite* sprite, engine::Touch* /*touch*/,
                                    const engine::Rect& /*rect*/, int index) {
    if (sprite != m_pSpoon) {
        return;
    }
    engine::logDebug("index===============:%d", index);
    if (index == kBowlTarget) {
        dipSpoon();
    } else if (index == kTrayTarget) {
        fillPortion();
    }
}

void CakePopStep02::dipSpoon() {
    if (m_bSpoonLoaded) {
        return;
    }
    m_pSpoon->setTexture(spoon[m_iFlavour]);
    m_bSpoonLoaded = true;
    // Shrinks with the portions already placed: 0.95 for the first dip, then 0.90, 0.85 and 0.80
    // for the fourth.
    m_pBowlBatter->setScale(0.95f - static_cast<float>(m_iPortionsPlaced) / 20.f);
}

// Does nothing with an empty spoon or a full tray. Emptying the spoon at the end is what forces a
// new dip before the next portion.
void CakePopStep02::fillPortion() {
    engine::Sprite* portion = getPortion(m_iPortionsPlaced);
    if (!portion || portion->isVisible() || !m_bSpoonLoaded) {
        return;
    }
    portion->setVisible(true);
    AudioHelp::getInstance()->playEffect("add.mp3");
    ++m_iPortionsPlaced;
    m_pSpoon->setTexture(kEmptySpoonPicture);
    m_bSpoonLoaded = false;
}

void CakePopStep02::onMoveBackCallback(ToolSprite* sprite) {
    if (sprite != m_pSpoon) {
        return;
    }
    sprite->setLocalZOrder(kSpoonZOrder);
    // Checked on the return rather than in fillPortion(), so the exit starts from the spoon's home
    // and does not compete with the move back.
    if (m_iPortionsPlaced >= kPortionCount) {
        spoonLeaves();
    }
}

void CakePopStep02::spoonLeaves() {
    m_pSpoon->cancelEvent(true);
    m_pSpoon->runAction(engine::Sequence::create(
        engine::DelayTime::create(kSpoonLeaveDelay),
        engine::MoveBy::create(kSpoonLeaveSeconds, engine::Point(m_visibleSize.width / 2.f, 0.f)),
        engine::CallFunc::create([this]() {
            // The member is cleared before the node goes, so getSpoon() gives null instead of a
            // removed node.
            ToolSprite* spoonTool = m_pSpoon;
            m_pSpoon = nullptr;
            spoonTool->removeFromParentAndCleanup(true);
            handOverNext(CakePopStep03::create(m_pHost, m_iFlavour));
        })));
}
