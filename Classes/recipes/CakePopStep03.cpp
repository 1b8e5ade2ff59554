/*
 * Runs the baking as one chain of timed actions that pauses twice for a tap. The oven's arrival
 * leads to a hint that unlocks the button; pressing it turns the timer's hands, after which the
 * timer leaves and the oven moves to the middle. A second hint unlocks the door, and opening it
 * creates the next step. Both tools start blocked, and a flag for each makes its tap count once.
 * Nodes that have served their purpose are removed along the way and their pointers set to null.
 */
#include "Classes/recipes/CakePopStep03.h"

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/GameData.h"
#include "Classes/recipes/CakePopStep04.h"
#include "Classes/recipes/Recipes.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// The hand over the oven's button (design area), then over its door (x from the screen's middle).
const engine::Point kHandAtButton(365.f, 220.f);
const engine::Point kHandAtDoor(4.f, 220.f);
// The timer's long hand, in the timer's own coordinates.
const engine::Point kLongHandAt(47.1f, 50.f);

// Arrival and rest add up to 0.8 + 1.2 = 2.0 seconds, longer than the timer's drop of 1.8, so the
// timer has landed before the hand appears. The hint's 1.5 seconds follow, and the button takes a
// press about 3.5 seconds in. Keep that order when changing one of these.
constexpr float kOvenArrivalSeconds = 0.8f;
constexpr float kOvenRestSeconds = 1.2f;
constexpr float kTimerDropSeconds = 1.8f;
constexpr float kHintSeconds = 1.5f;
constexpr int kHintBlinks = 3;
constexpr float kBakingSeconds = 3.f;
constexpr float kShortHandDegrees = 20.f;
constexpr float kLongHandDegrees = 360.f;
constexpr float kTimerHopSeconds = 1.5f;
constexpr float kTimerHopHeight = 25.f;
constexpr int kTimerHops = 3;
constexpr float kTimerPauseSeconds = 0.5f;
constexpr float kTimerLeaveSeconds = 0.3f;
constexpr float kOvenToCentreSeconds = 0.3f;
constexpr float kDoorFrameSeconds = 0.25f;
constexpr float kDoorOpenRestSeconds = 0.3f;
constexpr float kOvenY = 335.f;

}  // namespace

CakePopStep03* CakePopStep03::create(StepHost* host, int flavour) {
    return createLayer<CakePopStep03>(host, flavour);
}

// initUI() indexes the table of baked pictures with the flavour unchecked, so the range is settled
// here.
bool CakePopStep03::initData() {
    return kCakePopRecipe.checkFlavour("CakePopStep03", m_iFlavour);
}

bool CakePopStep03::initUI() {
    m_pOven = engine::Sprite::create(kOvenPicture);
    m_pDoor = ToolSprite::create(kClosedDoorPicture, nullptr);
    engine::Sprite* contents = engine::Sprite::create(finishedSuger[m_iFlavour]);
    m_pTimer = engine::Sprite::create(kTimerPicture);
    m_pTimerFace = engine::Sprite::create(kTimerFacePicture);
    m_pShortHand = engine::Sprite::create(kShortHandPicture);
    m_pLongHand = engine::Sprite::create(kLongHandPicture);
    m_pButton = ToolSprite::create(kButtonPicture, nullptr);
    m_pHandHint = engine::Sprite::create(kHandHintPicture);
    if (!m_pOven || !m_pDoor || !contents || !m_pTimer || !m_pTimerFace || !m_pShortHand ||
        !m_pLongHand || !m_pButton || !m_pHandHint) {
        engine::logError("CakePopStep03: a picture of the oven step could not be made");
        return false;
    }

    // The oven comes in from the left; once it has rested, the hand points at its button.
    place(m_pOven, -m_pOven->getContentSize().width / 2.f, kOvenY);
    addToContentLayer(m_pOven, kOvenZOrder);
    // The door is a sibling of the oven, not its child, so that it can have its own z-order. It
    // does not follow by itself: a move of the oven has to be cloned for the door, here and in
    // ovenToCentre().
    engine::ActionInterval* ovenMove =
        engine::MoveTo::create(kOvenArrivalSeconds, layoutPoint(358.f, kOvenY));
    m_pOven->runAction(
        engine::Sequence::create(ovenMove, engine::DelayTime::create(kOvenRestSeconds),
                                 engine::CallFunc::create([this]() { showButtonHint(); })));

    place(m_pDoor, -m_pDoor->getContentSize().width / 2.f, kOvenY);
    m_pDoor->setDelegate(this);
    m_pDoor->setTag(kDoorTag);
    m_pDoor->cancelEvent(true);
    addToContentLayer(m_pDoor, kDoorZOrder);
    m_pDoor->runAction(ovenMove->clone());

    // Behind the door until it opens.
    contents->setPosition(m_pOven->getContentSize().width / 2.f, 118.f);
    // As a child of the oven, the contents travel with it and need no move of their own.
    m_pOven->addChild(contents);

    const engine::Size timerSize = m_pTimer->getContentSize();
    place(m_pTimer, 750.5f, m_visibleSize.height + timerSize.height / 2.f);
    addToContentLayer(m_pTimer, kTimerZOrder);
    m_pTimerFace->setPosition(timerSize.width / 2.f, timerSize.height / 2.f);
    m_pTimer->addChild(m_pTimerFace);
    // Anchored at its lower-left corner, which is therefore the point it turns about.
    m_pShortHand->setAnchorPoint(engine::Point(0.f, 0.f));
    m_pShortHand->setPosition(timerSize.width / 2.f, timerSize.height / 2.f - 20.f);
    m_pTimer->addChild(m_pShortHand);
    // Placed by its lower-left corner, turning about the middle of its foot.
    m_pLongHand->setAnchorPoint(engine::Point(0.5f, 0.f));
    m_pLongHand->setIgnoreAnchorPointForPosition(true);
    m_pLongHand->setPosition(kLongHandAt);
    m_pTimer->addChild(m_pLongHand);
    m_pTimer->runAction(engine::EaseBounceOut::create(
        engine::MoveTo::create(kTimerDropSeconds, layoutPoint(750.5f, 278.f))));

    // In the door's coordinates, because the button is the door's child and rides in with it.
    m_pButton->setPosition(m_pDoor->getContentSize().width / 2.f - 1.5f, 128.f);
    m_pButton->setTag(kButtonTag);
    m_pButton->setDelegate(this);
    m_pButton->cancelEvent(true);
    m_pDoor->addChild(m_pButton);

    // Already at the button's final place while the oven is still outside; it stays hidden until
    // showButtonHint().
    place(m_pHandHint, kHandAtButton.x, kHandAtButton.y);
    m_pHandHint->setVisible(false);
    addToContentLayer(m_pHandHint, kHandHintZOrder);
    return true;
}

void CakePopStep03::clockCallback() {}

// Blinking switches the visibility, so the hand is hidden explicitly afterwards. The button is
// unlocked in the same call-back, which keeps a press from starting the timer while the hint still
// plays.
void CakePopStep03::showButtonHint() {
    m_pHandHint->setVisible(true);
    m_pHandHint->runAction(engine::Sequence::create(
        engine::Blink::create(kHintSeconds, kHintBlinks), engine::CallFunc::create([this]() {
            m_pHandHint->setVisible(false);
            if (m_pButton) {
                m_pButton->cancelEvent(false);
            }
        })));
}

void CakePopStep03::onTouchDown(ToolSprite* /*sprite*/, engine::Touch* /*touch*/) {}

void CakePopStep03::onTouchUp(ToolSprite* sprite, engine::Touch* /*touch*/) {
    // Needed because m_pButton becomes null after the door's hint: a null sprite would then equal
    // it, and the tag would be read through null.
    if (!sprite) {
        return;
    }
    if (sprite == m_pButton && sprite->getTag() == kButtonTag) {
        pressButton();
    } else if (sprite == m_pDoor && sprite->getTag() == kDoorTag) {
        openDoor();
    }
}

// Both hands turn for the same 3 seconds, the short one by 20 degrees and the long one by a full
// 360. The end call-back hangs on the long hand alone, so bakingDone() runs once.
void CakePopStep03::pressButton() {
    if (m_bButtonPressed) {
        return;
    }
    m_bButtonPressed = true;
    m_pButton->cancelEvent(true);
    m_pButton->setTexture(kButtonPressedPicture);
    AudioHelp::getInstance()->playEffect("timer.mp3");
    m_pShortHand->runAction(engine::RotateBy::create(kBakingSeconds, kShortHandDegrees));
    m_pLongHand->runAction(
        engine::Sequence::create(engine::RotateBy::create(kBakingSeconds, kLongHandDegrees),
                                 engine::CallFunc::create([this]() { bakingDone(); })));
}

void CakePopStep03::bakingDone() {
    if (m_pButton) {
        m_pButton->setTexture(kButtonPicture);
    }
    // The hops have no displacement, so the timer lands where it started before sliding off to the
    // right. Hops, pause, exit and second pause take 1.5 + 0.5 + 0.3 + 0.5 = 2.8 seconds before
    // the oven moves.
    m_pTimer->runAction(engine::Sequence::create(
        engine::JumpBy::create(kTimerHopSeconds, engine::Point(), kTimerHopHeight, kTimerHops),
        engine::DelayTime::create(kTimerPauseSeconds),
        engine::MoveBy::create(kTimerLeaveSeconds, engine::Point(m_visibleSize.width / 2.f, 0.f)),
        engine::DelayTime::create(kTimerPauseSeconds),
        engine::CallFunc::create([this]() { ovenToCentre(); })));
}

// The face and hands are children of the timer and go with it, so their pointers are cleared too;
// otherwise the getters would return removed nodes.
void CakePopStep03::ovenToCentre() {
    engine::Sprite* timer = m_pTimer;
    m_pTimer = nullptr;
    m_pTimerFace = nullptr;
    m_pShortHand = nullptr;
    m_pLongHand = nullptr;
    timer->removeFromParentAndCleanup(true);

    // The middle of the visible area, whatever its width.
    const engine::Point centre(m_visibleSize.width / 2.f,
                               kOvenY + AdapterScreen::getInstance()->getOffset().y);
    engine::ActionInterval* ovenMove = engine::MoveTo::create(kOvenToCentreSeconds, centre);
    m_pOven->runAction(ovenMove);
    // The door's copy of the move carries the call-back, so the hint waits until the door is in
    // place.
    m_pDoor->runAction(engine::Sequence::create(
        ovenMove->clone(), engine::CallFunc::create([this]() { showDoorHint(); })));
}

void CakePopStep03::showDoorHint() {
    m_pHandHint->setPosition(m_visibleSize.width / 2.f + kHandAtDoor.x,
                             kHandAtDoor.y + AdapterScreen::getInstance()->getOffset().y);
    m_pHandHint->runAction(engine::Sequence::create(
        engine::Blink::create(kHintSeconds, kHintBlinks), engine::CallFunc::create([this]() {
            // The button is a child of the door and would stay drawn over the opening pictures, so
            // it is removed before the door can be tapped. Unlocking the door comes last.
            engine::Sprite* hint = m_pHandHint;
            ToolSprite* button = m_pButton;
            m_pHandHint = nullptr;
            m_pButton = nullptr;
            hint->removeFromParentAndCleanup(true);
            if (button) {
                button->removeFromParentAndCleanup(true);
            }
            m_pDoor->cancelEvent(false);
        })));
}

void CakePopStep03::openDoor() {
    if (m_bDoorOpened) {
        return;
    }
    // Set at the tap, not when the animation ends, so a further tap meanwhile cannot create a
    // second plating step. The hand-over follows after two frames, the held beat and the rest: 0.5
    // + 0.25 + 0.3 = 1.05 seconds.
    m_bDoorOpened = true;
    m_pDoor->cancelEvent(true);
    // The door opens and stays open: the open picture holds for the animation's third beat.
    m_pDoor->runAction(engine::Sequence::create(
        frameAnimation(kDoorFramePattern, 2, 3, kDoorFrameSeconds),
        engine::DelayTime::create(kDoorFrameSeconds),
        engine::DelayTime::create(kDoorOpenRestSeconds), engine::CallFunc::create([this]() {
            handOverNext(CakePopStep04::create(m_pHost, m_iFlavour));
        })));
}
