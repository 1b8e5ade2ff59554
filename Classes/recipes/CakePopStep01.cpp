/*
 * Runs the batter stage of the cake pop recipe: the player picks a flavour, drags five ingredients
 * into a bowl and stirs. Control moves through callbacks: initUI drops the board with the flavour
 * list, a click brings the ingredients, each drop in the bowl starts a pour, and the end of the
 * last pour brings the mixer. Stirring repeats beater cycles that mixCallback counts until
 * finishBatter hands over to the next step. m_iFlavour selects the pictures throughout, so it must
 * be set before any ingredient, pour or batter is made. Pours run one at a time, guarded by
 * m_bPouring.
 */
#include "Classes/recipes/CakePopStep01.h"

#include <cmath>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/UnitScrollView.h"
#include "Classes/GameData.h"
#include "Classes/StepHost.h"
#include "Classes/recipes/CakePopStep02.h"
#include "Classes/recipes/Recipes.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"

namespace {

// Where the ingredients land on the table, in the 960 x 640 design area (both eggs at one place).
const engine::Point kFlavourHome(210.5f, 286.f);
const engine::Point kFlourHome(782.5f, 299.f);
const engine::Point kEggHome(226.5f, 147.f);
const engine::Point kWaterHome(762.f, 171.f);
// The mixer's drag area: the batter's box moved and grown by these.
const engine::Rect kMixerArea(96.f, -10.f, -130.f, 25.f);

// Z-orders in the content sub-layer.
constexpr int kBoardZ = 0;
constexpr int kListZ = 1;
// Whatever goes into the bowl must stay between its two halves: the pours use 201 to 205, the
// batter 205 and the stirring effect 207, all above the back at 1 and below the front at 210.
constexpr int kBowlBackZ = 1;
constexpr int kBowlFrontZ = 210;
constexpr int kBatterZ = 205;
constexpr int kStirEffectZ = 207;
// The mixer slides in above the bowl and drops to 205 on arrival, so that the bowl's front half at
// 210 covers the part that reaches inside.
constexpr int kMixerArrivingZ = 300;
constexpr int kMixerZ = 205;

constexpr float kDropSeconds = 1.5f;
constexpr float kBowlSeconds = 2.f;
constexpr float kIconsSlideSeconds = 1.4f;
// Counted from the start of the icons' slide of 1.4 s, so scrolling opens 0.2 s after they have
// come to rest and cannot disturb the slide.
constexpr float kListEnableSeconds = 1.6f;
constexpr float kBoardLeaveSeconds = 1.f;
constexpr float kIngredientSeconds = 1.5f;
// A short gap between the last picture of a pour and its end callback. The whole strawberries,
// which have no frames, last just this long.
constexpr float kPourEndDelay = 0.02f;
constexpr float kMixerSeconds = 1.1f;
constexpr float kShakeSeconds = 0.02f;
constexpr float kBeaterFrameSeconds = 0.2f;
constexpr float kStirEffectFrameSeconds = 0.15f;
// How long a tool stranded by a pour takes to go home.
constexpr float kStrandedReturnSeconds = 0.2f;

constexpr float kListWidthInset = 66.f;
constexpr float kBowlY = 263.f;
constexpr float kBowlTargetX = 477.5f;
const engine::Point kBatterPoint(466.f, 280.5f);
constexpr float kMixerY = 419.5f;
constexpr float kMixerTargetX = 513.5f;
const engine::Point kMixerButtonPoint(66.f, 190.f);
const engine::Point kBeaterPoint(120.f, 300.f);

// One pour: where its sprite stands, its tag and z-order, its frames and its sound.
struct PourSpec {
    float x;
    float y;
    // Must lie between kFlavourPourTag and kWaterPourTag, because playAnimationCallback finds the
    // pour pictures by walking that range.
    int tag;
    int z;
    const char* pattern;
    // Frames are numbered from 1, so 6 stands for pictures 1 to 6.
    int lastFrame;
    float frameSeconds;
    float soundDelay;
    const char* sound;
    // A looped sound does not end by itself; playAnimationCallback stops it when the pour is over.
    bool loopSound;
};

// By ingredient tag; the flavour's pattern is filled with its name stem.
const PourSpec kPours[CakePopStep01::kIngredientCount] = {
    {365.5f, 385.f, CakePopStep01::kFlavourPourTag, 205, CakePopStep01::kFlavourPicturePattern, 6,
     0.4f, 0.65f, "addpowder.mp3", true},
    {545.5f, 384.f, CakePopStep01::kFlourPourTag, 202, "images/cakePop/Ingredients/flour%d.png", 6,
     0.4f, 1.f, "addpowder.mp3", true},
    {440.5f, 305.f, CakePopStep01::kFirstEggPourTag, 203, "images/cakePop/Ingredients/egg%d.png", 4,
     0.3f, 0.6f, "egg.mp3", false},
    {370.5f, 335.f, CakePopStep01::kSecondEggPourTag, 204, "images/cakePop/Ingredients/egg%d.png",
     4, 0.3f, 0.6f, "egg.mp3", false},
    {477.5f, 386.f, CakePopStep01::kWaterPourTag, 201, "images/cakePop/Ingredients/shui%d.png", 7,
     0.52f, 1.25f, "pour milk.mp3", false},
};
const engine::Point kStrawberryPoint(475.f, 275.f);
constexpr int kStrawberryZ = 204;

// The batter's picture number after each stage of kMixStageCycles cycles: 39 at 3, ..., 45 at 21.
constexpr int kFirstBatterPicture = 39;

// The move is negative because y grows upwards: a board 200 high that starts with its bottom on
// the top edge ends with its top there.
engine::ActionInterval* boardDrop(float height) {
    return engine::EaseBounceOut::create(
        engine::MoveBy::create(kDropSeconds, engine::Point(0.f, -height)));
}

}  // namespace

CakePopStep01* CakePopStep01::create(StepHost* host) {
    return createLayer<CakePopStep01>(host);
}

bool CakePopStep01::initUI() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    const float offsetX = adapter->getOffset().x;

    m_pBoard = engine::Sprite::create(kBoardPicture);
    m_pBowlFront = engine::Sprite::create(kBowlFrontPicture);
    m_pBowlBack = engine::Sprite::create(kBowlBackPicture);
    if (!m_pBoard || !m_pBowlFront || !m_pBowlBack) {
        engine::logError("CakePopStep01: the board or the bowl could not be made");
        return false;
    }

    // The board hangs just above the top edge and drops until it hangs from it.
    const engine::Size boardSize = m_pBoard->getContentSize();
    adapter->setExactPosition(m_pBoard, 480.f, 0.f, engine::Point(0.5f, 0.f), kBorderNone,
                              kBorderTop);
    addToContentLayer(m_pBoard, kBoardZ);
    // The list below runs a clone of this same drop, so board and icons fall together and stay
    // aligned.
    engine::ActionInterval* drop = boardDrop(boardSize.height);
    m_pBoard->runAction(drop);

    m_pFlavourList = UnitScrollView::create(
        engine::Size(boardSize.width - kListWidthInset, boardSize.height), kIconRoot, "");
    if (!m_pFlavourList) {
        engine::logError("CakePopStep01: the flavour list could not be built");
        return false;
    }
    // Scrolling stays off until gridviewBgMoveCallback has brought the icons in.
    m_pFlavourList->setScrollEnable(false);
    m_pFlavourList->m_ColumnSpacing = 28.f;
    m_pFlavourList->m_Rows = 1;
    m_pFlavourList->m_LeftMargin = 20.f;
    m_pFlavourList->m_RightMargin = 20.f;
    m_pFlavourList->m_TopMargin = 20.f;
    m_pFlavourList->setDirection(KDGridView::Direction::Horizontal);
    m_pFlavourList->loadItems(kFlavourCategory, kCakePopRecipe.flavourCount);
    m_pFlavourList->m_ScrollView->setBounceable(false);
    m_pFlavourList->setItemClickCall([this](int gridTag, engine::MenuItem* item, int index) {
        onTypeItemClick(gridTag, item, index);
    });
    m_pFlavourList->m_AdjustEnable = false;
    adapter->setExactPosition(m_pFlavourList, 480.f, 0.f, engine::Point(0.5f, 0.f), kBorderNone,
                              kBorderTop);
    resetFlavourList();
    addToContentLayer(m_pFlavourList, kListZ);
    m_pFlavourList->setVisible(true);
    // The icons begin their own slide only after the drop, since the callback is the second part
    // of the sequence.
    m_pFlavourList->runAction(engine::Sequence::create(
        drop->clone(), engine::CallFunc::create([this]() { gridviewBgMoveCallback(); })));

    // The bowl slides in from the right, its two halves together.
    const float bowlStartX = m_visibleSize.width + m_pBowlFront->getContentSize().width / 2.f;
    // The start is half a bowl's width past the right edge: in a view 960 wide, a bowl 400 wide
    // starts with its centre at 1160, just out of sight.
    adapter->setExactPosition(m_pBowlFront, bowlStartX, kBowlY, engine::Point(0.5f, 0.5f),
                              kBorderNone, kBorderBottom);
    addToContentLayer(m_pBowlFront, kBowlFrontZ);
    adapter->setExactPosition(m_pBowlBack, bowlStartX, kBowlY, engine::Point(0.5f, 0.5f),
                              kBorderNone, kBorderBottom);
    addToContentLayer(m_pBowlBack, kBowlBackZ);
    // The move takes a plain position, so the layout's x offset is added by hand: an offset of 40
    // brings the bowl to rest at 517.5. Both halves need the same move, or the bowl would come
    // apart on the way.
    engine::ActionInterval* bowlIn = engine::EaseBounceOut::create(
        engine::MoveTo::create(kBowlSeconds, engine::Point(offsetX + kBowlTargetX, kBowlY)));
    m_pBowlFront->runAction(bowlIn);
    m_pBowlBack->runAction(bowlIn->clone());
    return true;
}

// Shifts the icons left by the full width of their container, out of view: a container 1200 wide
// goes to -1200. The later slide to offset 0 then brings them in from the left.
void CakePopStep01::resetFlavourList() {
    engine::ScrollView* scroll = m_pFlavourList->m_ScrollView;
    scroll->setContentOffset(engine::Point(-scroll->getContainer()->getContentSize().width, 0.f),
                             false);
}

void CakePopStep01::onEnter() {
    StepLayer::onEnter();
    // A finished step is only hidden; when the cooking scene comes back from the eating scene
    // it enters again and must not take the background from the stage on screen.
    if (!isVisible()) {
        return;
    }
    if (m_pHost) {
        m_pHost->changeBackGround(kBackgroundPicture);
    }
    if (m_pFlavourList) {
        // The icons are loaded afresh and put back at their starting offset. m_iFlavour is not
        // reset here, so a choice already made still holds although the menu is enabled again.
        m_pFlavourList->loadItems(kFlavourCategory, kCakePopRecipe.flavourCount);
        resetFlavourList();
        m_pFlavourList->m_Menu->setEnabled(true);
    }
}

void CakePopStep01::gridviewBgMoveCallback() {
    m_pFlavourList->m_ScrollView->setContentOffsetInDuration(engine::Point(0.f, 0.f),
                                                             kIconsSlideSeconds);
    // The list is tested again because this runs 1.6 s later.
    runAfter(kListEnableSeconds, [this]() {
        if (m_pFlavourList) {
            m_pFlavourList->setScrollEnable(true);
        }
    });
}

void CakePopStep01::onTypeItemClick(int /*gridTag*/, engine::MenuItem* item, int index) {
    // One flavour per batter; a second finger on another icon changes nothing.
    if (m_iFlavour != -1 || index < 0 || index >= kCakePopFlavorCount) {
        return;
    }
    m_pFlavourList->m_Menu->setEnabled(false);
    m_iFlavour = index;
    AudioHelp::getInstance()->playEffect("select.mp3");

    if (m_pBoard) {
        const float height = m_pBoard->getContentSize().height;
        // The board goes back up by its own height, the reverse of its drop. Only the board's move
        // carries the callback; the list runs a plain clone beside it.
        engine::MoveBy* leave =
            engine::MoveBy::create(kBoardLeaveSeconds, engine::Point(0.f, height));
        m_pBoard->runAction(engine::Sequence::create(
            leave, engine::CallFunc::create([this]() { removeListItemCallback(); })));
        m_pFlavourList->runAction(leave->clone());
    }

    // A missing highlighted picture leaves the ordinary icon in place, and the choice still
    // stands.
    if (auto* chosen = dynamic_cast<engine::MenuItemSprite*>(item)) {
        if (engine::Sprite* highlighted = engine::Sprite::create(flavor_h[index])) {
            chosen->setNormalImage(highlighted);
        } else {
            engine::logError("CakePopStep01: no highlighted icon %s", flavor_h[index].c_str());
        }
    }
    // The ingredients start to come in while the board is still leaving; neither movement waits
    // for the other.
    addIngredient(index);
}

// Takes away the board only. The flavour list has moved up with it but is not removed here, and
// m_pFlavourList stays set.
void CakePopStep01::removeListItemCallback() {
    if (m_pBoard) {
        m_pBoard->removeFromParent();
        m_pBoard = nullptr;
    }
}

// Builds one draggable ingredient and starts its entrance. The result is null when the picture
// fails, and addIngredient stores that null in the slot, so code that walks m_pIngredients has to
// allow for it.
ToolSprite* CakePopStep01::makeIngredient(const std::string& picture, int tag, int z, bool fromLeft,
                                          float targetX, float y) {
    ToolSprite* tool = ToolSprite::create(picture.c_str(), nullptr);
    if (!tool) {
        engine::logError("CakePopStep01: ingredient %s could not be made", picture.c_str());
        return nullptr;
    }
    const float halfWidth = tool->getContentSize().width / 2.f;
    // Just off the left edge of the layout, or just off the right edge of the screen.
    const float x = fromLeft ? -halfWidth : m_visibleSize.width + halfWidth;
    AdapterScreen* adapter = AdapterScreen::getInstance();
    adapter->setExactPosition(tool, x, y, engine::Point(0.5f, 0.5f), kBorderNone, kBorderBottom);
    tool->setDrag(true);
    tool->setDragBack(true);
    // Touches stay blocked during the entrance: a drag would compete with the move, and the home
    // position is not recorded yet.
    tool->cancelEvent(true);
    // The front half of the bowl is the drop target; a release inside it arrives at
    // onTouchUpInRect.
    tool->addRectByNode(m_pBowlFront, nullptr);
    tool->setDelegate(this);
    tool->setTag(tag);
    addToContentLayer(tool, z);
    const engine::Point target(adapter->getOffset().x + targetX, y);
    // The callback can hold a bare pointer because the sequence runs on the tool itself.
    tool->runAction(engine::Sequence::create(
        engine::EaseBounceOut::create(engine::MoveTo::create(kIngredientSeconds, target)),
        engine::CallFunc::create([tool]() {
            // Home is where the entrance ended; from now on the tool can be dragged.
            tool->setOriginalPoint(tool->getPosition());
            tool->cancelEvent(false);
        })));
    return tool;
}

void CakePopStep01::addIngredient(int index) {
    if (index < 0 || index >= kCakePopFlavorCount) {
        engine::logError("CakePopStep01: no flavour %d", index);
        return;
    }
    constexpr bool kLeft = true;
    constexpr bool kRight = false;
    // The two eggs lie on one spot, the first on top.
    m_pIngredients[kFlavourTag] =
        makeIngredient(cakeMix[index], kFlavourTag, 214, kLeft, kFlavourHome.x, kFlavourHome.y);
    m_pIngredients[kFlourTag] =
        makeIngredient(kFlourPicture, kFlourTag, 212, kRight, kFlourHome.x, kFlourHome.y);
    m_pIngredients[kFirstEggTag] =
        makeIngredient(kFirstEggPicture, kFirstEggTag, 214, kLeft, kEggHome.x, kEggHome.y);
    m_pIngredients[kSecondEggTag] =
        makeIngredient(kSecondEggPicture, kSecondEggTag, 213, kLeft, kEggHome.x, kEggHome.y);
    m_pIngredients[kWaterTag] =
        makeIngredient(kWaterPicture, kWaterTag, 211, kRight, kWaterHome.x, kWaterHome.y);
}

// Null for a tag out of range, for an ingredient whose picture failed, and after the last pour,
// when the slots are cleared.
ToolSprite* CakePopStep01::getIngredient(int tag) const {
    return tag >= 0 && tag < kIngredientCount ? m_pIngredients[tag] : nullptr;
}

// Passing true blocks the ingredients and false frees them, the opposite of what the name
// suggests. A pour calls it with true at its start and false at its end.
void CakePopStep01::setSpriteEnabled(bool b) {
    setToolsBlocked(std::vector<ToolSprite*>(std::begin(m_pIngredients), std::end(m_pIngredients)),
                    b);
}

void CakePopStep01::onTouchDown(ToolSprite* sprite, engine::Touch* /*touch*/) {
    if (!sprite || sprite->getTag() == kMixerTag) {
        return;
    }
    // Lifts the held ingredient above the others. onTouchUp subtracts the same amount, so the two
    // must stay paired or the z-order drifts with each touch. The mixer is left out because it has
    // to stay behind the bowl's front.
    sprite->setLocalZOrder(sprite->getLocalZOrder() + kToolSpriteHeldZOrderRaise);
}

void CakePopStep01::onTouchUp(ToolSprite* sprite, engine::Touch* /*touch*/) {
    if (!sprite) {
        return;
    }
    if (sprite->getTag() == kMixerTag) {
        stopStirring();
        return;
    }
    sprite->setLocalZOrder(sprite->getLocalZOrder() - kToolSpriteHeldZOrderRaise);
    // Held by a second finger when another ingredient went into the bowl: it is blocked now, so
    // the drop is not counted; it goes home instead of staying where the finger left it.
    if (m_bPouring && sprite->isEventCancelled() && sprite->isVisible()) {
        // The ingredient being poured is hidden, so the visibility test keeps it from being sent
        // home with a stranded one.
        sprite->runAction(
            engine::MoveTo::create(kStrandedReturnSeconds, sprite->getOriginalPoint()));
    }
}

void CakePopStep01::onMoveBackCallback(ToolSprite* sprite) {
    // A glide home that ends during a pour must not free the tool before the pour does.
    if (sprite && sprite->getTag() != kMixerTag && m_bPouring) {
        sprite->cancelEvent(true);
    }
}

void CakePopStep01::onTouchUpInRect(ToolSprite* sprite, engine::Touch* /*touch*/,
                                    const engine::Rect& /*rect*/, int /*index*/) {
    if (!sprite || sprite->getTag() == kMixerTag) {
        return;
    }
    const int tag = sprite->getTag();
    // Only the ingredient that still occupies its own slot may be poured; this also keeps the tag
    // within kPours.
    if (tag < 0 || tag >= kIngredientCount || m_pIngredients[tag] != sprite) {
        return;
    }
    // All ingredients are blocked before the pour begins, so a second drop cannot start another
    // pour on top of it.
    setSpriteEnabled(true);
    sprite->setVisible(false);
    pour(sprite);
}

// Counts the ingredient at once, but the total is compared only when the pour ends, so the fifth
// pour is shown in full before the mixer comes. Each path through here must lead to
// playAnimationCallback, or the ingredients would stay blocked.
void CakePopStep01::pour(ToolSprite* tool) {
    const int tag = tool->getTag();
    ++m_iIngredientCount;
    m_bPouring = true;
    AdapterScreen* adapter = AdapterScreen::getInstance();
    auto pourEnd = [this]() { playAnimationCallback(); };

    if (tag == kFlavourTag && m_iFlavour == kStrawberryFlavour) {
        // Strawberries go in whole: the picture at once, a pop, no loop.
        AudioHelp::getInstance()->playEffect("add.mp3");
        engine::Sprite* strawberries = engine::Sprite::create(kStrawberryInBowlPicture);
        if (!strawberries) {
            engine::logError("CakePopStep01: %s could not be made", kStrawberryInBowlPicture);
            // The end callback is still scheduled without a picture; otherwise m_bPouring would
            // stay set and the step could not go on.
            runAfter(kPourEndDelay, pourEnd);
            return;
        }
        adapter->setExactPosition(strawberries, kStrawberryPoint.x, kStrawberryPoint.y,
                                  engine::Point(0.5f, 0.5f), kBorderNone, kBorderBottom);
        // The same tag as the powder's pour, so the clean-up after the last ingredient finds the
        // strawberries too.
        strawberries->setTag(kFlavourPourTag);
        addToContentLayer(strawberries, kStrawberryZ);
        strawberries->runAction(engine::Sequence::create(engine::DelayTime::create(kPourEndDelay),
                                                         engine::CallFunc::create(pourEnd)));
        return;
    }

    const PourSpec& spec = kPours[tag];
    const std::string stem = tag == kFlavourTag ? flavorType[m_iFlavour] : std::string();
    if (spec.loopSound) {
        playLoopEffectAfter(spec.soundDelay, spec.sound);
    } else {
        playEffectAfter(spec.soundDelay, spec.sound);
    }
    const std::vector<std::string> frames = framePaths(spec.pattern, 1, spec.lastFrame, stem);
    engine::Sprite* pouring = engine::Sprite::create(frames.front());
    if (!pouring) {
        // The pour is shown as far as its pictures allow; the step goes on all the same.
        engine::logError("CakePopStep01: %s could not be made", frames.front().c_str());
        // A blank sprite can still run the sequence below, and with it the callback that ends the
        // pour.
        pouring = engine::Sprite::create();
    }
    adapter->setExactPosition(pouring, spec.x, spec.y, engine::Point(0.5f, 0.5f), kBorderNone,
                              kBorderBottom);
    pouring->setTag(spec.tag);
    addToContentLayer(pouring, spec.z);
    pouring->runAction(engine::Sequence::create(frameAnimation(frames, spec.frameSeconds),
                                                engine::DelayTime::create(kPourEndDelay),
                                                engine::CallFunc::create(pourEnd)));
}

// Ends one pour by freeing the ingredients and stopping the loop sound. After the first four that
// is all; the fifth also clears the table and brings the mixer.
void CakePopStep01::playAnimationCallback() {
    m_bPouring = false;
    setSpriteEnabled(false);
    AudioHelp::getInstance()->stopLoofEffect();
    if (m_iIngredientCount != kIngredientCount) {
        return;
    }
    for (ToolSprite*& tool : m_pIngredients) {
        if (tool) {
            tool->removeFromParent();
            tool = nullptr;
        }
    }
    // The pour pictures have stayed in the bowl until now, one on top of another; the single
    // batter picture takes their place. The loop relies on the pour tags being consecutive.
    for (int tag = kFlavourPourTag; tag <= kWaterPourTag; ++tag) {
        if (engine::Node* pouring = m_pContentLayer->getChildByTag(tag)) {
            pouring->removeFromParent();
        }
    }
    bringMixer();
}

void CakePopStep01::bringMixer() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    m_pBatter = engine::Sprite::create(ingredientsInBowl[m_iFlavour]);
    m_pMixer = ToolSprite::create(kMixerPicture, nullptr);
    engine::Sprite* button = engine::Sprite::create(kMixerButtonPicture);
    m_pBeater = engine::Sprite::create(kBeaterPicture);
    // Nothing has been added to the layer at this point, so on failure the members are cleared
    // rather than left pointing at sprites that no parent holds.
    if (!m_pBatter || !m_pMixer || !button || !m_pBeater) {
        engine::logError("CakePopStep01: the batter or the mixer could not be made");
        m_pBatter = nullptr;
        m_pMixer = nullptr;
        m_pBeater = nullptr;
        return;
    }
    adapter->setExactPosition(m_pBatter, kBatterPoint.x, kBatterPoint.y, engine::Point(0.5f, 0.5f),
                              kBorderNone, kBorderBottom);
    addToContentLayer(m_pBatter, kBatterZ);

    const float mixerStartX = m_visibleSize.width + m_pMixer->getContentSize().width / 2.f;
    adapter->setExactPosition(m_pMixer, mixerStartX, kMixerY, engine::Point(0.5f, 0.5f),
                              kBorderNone, kBorderBottom);
    m_pMixer->setDelegate(this);
    m_pMixer->addRectByNode(m_pBatter, nullptr);
    m_pMixer->setResponsePoint(engine::Point(0.5f, 0.f));
    m_pMixer->setTag(kMixerTag);
    m_pMixer->setDrag(true);
    m_pMixer->cancelEvent(true);
    // Limits the drag to an area derived from the batter: its left side moves 96 to the right and
    // its width shrinks by 130, so a batter box 400 wide gives an area 270 wide.
    m_pMixer->setMoveRectByNode(m_pBatter, kMixerArea.origin.x, kMixerArea.origin.y,
                                kMixerArea.size.width, kMixerArea.size.height);
    addToContentLayer(m_pMixer, kMixerArrivingZ);

    button->setPosition(kMixerButtonPoint);
    m_pMixer->addChild(button);
    // Anchored at its top centre, the beater hangs down from its point on the mixer. As a child it
    // follows each drag and shake.
    m_pBeater->setAnchorPoint(engine::Point(0.5f, 1.f));
    m_pBeater->setPosition(kBeaterPoint);
    m_pMixer->addChild(m_pBeater);

    ToolSprite* mixer = m_pMixer;
    const engine::Point target(adapter->getOffset().x + kMixerTargetX, kMixerY);
    // As with the ingredients, touches open only on arrival. The change of z-order waits for the
    // same moment, so the mixer does not slide in behind the bowl's front.
    m_pMixer->runAction(engine::Sequence::create(engine::MoveTo::create(kMixerSeconds, target),
                                                 engine::CallFunc::create([mixer]() {
                                                     mixer->cancelEvent(false);
                                                     mixer->setLocalZOrder(kMixerZ);
                                                 })));
}

void CakePopStep01::onTouchMoveInRect(ToolSprite* sprite, engine::Touch* /*touch*/,
                                      const engine::Rect& /*rect*/, int /*index*/) {
    // Move events keep coming while the finger drags, so stirring starts only from rest:
    // m_bStirReady is cleared by startStirring and set again on release. Once the batter is done,
    // nothing restarts it.
    if (!sprite || sprite != m_pMixer || !m_bStirReady || m_bMixDone) {
        return;
    }
    ToolSprite* next = m_pHost ? m_pHost->getNextBtn() : nullptr;
    if (next && next->isVisible()) {
        return;
    }
    startStirring();
}

void CakePopStep01::startStirring() {
    // Cleared first, so that the next move event does not add a second shake and a second beater
    // cycle, which would double the count.
    m_bStirReady = false;
    playLoopEffect("machine stir.mp3");

    // Ten units left and ten back, 0.04 s for the pair, so a full shake leaves the mixer where it
    // was and does not work against the drag.
    engine::MoveBy* shake = engine::MoveBy::create(kShakeSeconds, engine::Point(-10.f, 0.f));
    m_pMixer->runAction(
        engine::RepeatForever::create(engine::Sequence::create(shake, shake->reverse())));

    // One cycle shows beater pictures 31 and 32 of the chosen flavour and then counts itself. A
    // release halfway stops the sequence before its callback, so an unfinished cycle is not
    // counted, while m_iMixCount keeps the finished ones for the next stir.
    m_pBeater->runAction(engine::RepeatForever::create(engine::Sequence::create(
        frameAnimation(kFlavourPicturePattern, 31, 32, kBeaterFrameSeconds, flavorType[m_iFlavour]),
        engine::CallFunc::create([this]() {
            ++m_iMixCount;
            engine::logDebug("m_iMixCount:==============%d", m_iMixCount);
            mixCallback();
        }))));

    const std::vector<std::string> effectFrames =
        framePaths("images/cakePop/Ingredients/texiao%d.png", 1, 4);
    m_pStirEffect = engine::Sprite::create(kStirEffectPicture);
    // The shake, the beater and the counting already run, so stirring goes on without the effect.
    if (!m_pStirEffect) {
        engine::logError("CakePopStep01: %s could not be made", kStirEffectPicture);
        return;
    }
    AdapterScreen::getInstance()->setExactPosition(m_pStirEffect, kBatterPoint.x, kBatterPoint.y,
                                                   engine::Point(0.5f, 0.5f), kBorderNone,
                                                   kBorderBottom);
    m_pStirEffect->setTag(kStirEffectTag);
    addToContentLayer(m_pStirEffect, kStirEffectZ);
    m_pStirEffect->runAction(
        engine::RepeatForever::create(frameAnimation(effectFrames, kStirEffectFrameSeconds)));
}

// Called when the mixer is released, whether or not it was stirring, so each part copes with
// having nothing to stop. The cycle count is left alone, and the player can go on from there.
void CakePopStep01::stopStirring() {
    AudioHelp::getInstance()->stopLoofEffect();
    if (m_pMixer) {
        m_pMixer->stopAllActions();
    }
    if (m_pBeater) {
        m_pBeater->stopAllActions();
    }
    removeStirEffect();
    // This is set even after the batter is finished; m_bMixDone is what then keeps stirring from
    // starting again.
    m_bStirReady = true;
}

// Clearing the pointer makes a second call do nothing, which happens when finishBatter removes the
// effect and the player lifts the finger afterwards.
void CakePopStep01::removeStirEffect() {
    if (m_pStirEffect) {
        m_pStirEffect->stopAllActions();
        m_pStirEffect->removeFromParentAndCleanup(true);
        m_pStirEffect = nullptr;
    }
}

// Runs after each counted cycle but changes the batter only at the end of a stage: counts 4 and 5
// return here, and 6 goes on.
void CakePopStep01::mixCallback() {
    if (m_bMixDone || m_iMixCount % kMixStageCycles != 0 || m_iMixCount > kMixCyclesToFinish) {
        return;
    }
    // At count 6 this gives 39 + 2 - 1 = 40. The - 1 is needed because the first stage, at count
    // 3, already yields 1.
    const int picture = kFirstBatterPicture + m_iMixCount / kMixStageCycles - 1;
    // The first and last frame are the same number, so the list holds one path and front() takes
    // it.
    const std::string path =
        framePaths(kFlavourPicturePattern, picture, picture, flavorType[m_iFlavour]).front();
    if (m_pBatter) {
        m_pBatter->setTexture(path);
    }
    if (m_iMixCount == kMixCyclesToFinish) {
        finishBatter();
    }
}

void CakePopStep01::finishBatter() {
    // Set before the hand-over, so that a move event or a further cycle can no longer stir or
    // change the batter.
    m_bMixDone = true;
    if (m_pBeater) {
        m_pBeater->stopAllActions();
    }
    removeStirEffect();
    // The next step gets the same host and the chosen flavour, the one result of this stage that
    // it is handed.
    handOverNext(CakePopStep02::create(m_pHost, m_iFlavour));
}
