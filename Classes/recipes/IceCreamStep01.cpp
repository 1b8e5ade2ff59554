/*
 * Runs the mixing step as a chain in which one animation's final callback starts the next. initUI
 * slides in the bottom plate and builds the chooser; the top plate, tray and ingredients follow.
 * Then the player's input moves things on: the fourth drop sends the tray away and brings the
 * flavour button, the chosen flavour swaps the ingredients for one mixture, and the spoon's moves
 * are counted in stir until finishStirring hands over the next step. m_iFlavour is set once by
 * onTypeItemClick and must be valid before the mixture methods run, since they pick their pictures
 * by it.
 */
#include "Classes/recipes/IceCreamStep01.h"

#include <iterator>
#include <string>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/UnitScrollView.h"
#include "Classes/GameData.h"
#include "Classes/StepHost.h"
#include "Classes/recipes/IceCreamFlavours.h"
#include "Classes/recipes/IcreCreamStep02.h"
#include "Classes/recipes/Recipes.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBounceIn.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

namespace {

// The spoon's stirring area: the mixture's box moved and grown by these.
const engine::Rect kSpoonArea(45.f, 35.f, -10.f, -15.f);

constexpr const char* kBottomPlatePicture = "images/iceCream/1.add/plate_2.png";
constexpr const char* kTopPlatePicture = "images/iceCream/1.add/plate_1.png";
constexpr const char* kTrayPicture = "images/iceCream/1.add/panzi1.png";
constexpr const char* kChooserFrame = "images/iceCream/choose/frame.png";
constexpr const char* kFlavourButtonPicture = "images/iceCream/choose/btn_Flavor.png";
constexpr const char* kSpoonPicture = "images/cakePop/Ingredients/shaozi1.png";
constexpr const char* kIconRoot = "images/Category";
constexpr const char* kFlavourCategory = "chooseflavor";

constexpr float kPlateY = 346.5f;
constexpr float kPlateX = 281.5f;
constexpr float kTrayX = 718.f;
constexpr float kTrayY = 366.f;
constexpr float kChooserX = 363.5f;
constexpr float kChooserY = 340.f;
constexpr float kFlavourButtonX = 797.5f;
constexpr float kFlavourButtonY = 328.5f;
constexpr float kToppingX = 275.5f;
constexpr float kToppingY = 355.f;
constexpr int kChooserZ = 10;
constexpr int kToppingZ = 4;
constexpr int kSpoonZ = 10;
constexpr int kIngredientZ = 1;

// Where each ingredient lands on the tray, in tag order.
const engine::Point kIngredientSpots[4] = {
    {718.5f, 508.f}, {713.f, 365.f}, {713.f, 365.f}, {718.5f, 217.5f}};

// What an ingredient leaves in the dish, in tag order.
struct AddedIngredient {
    const char* sound;
    const char* picture;
    engine::Point position;
    int z;
};
// The z-orders fix the layering whatever the order of the drops: milk lies at 1, sugar at 2 and
// both eggs at 3, all below the topping's 4. The eggs share one position and sound and differ only
// in their picture.
const AddedIngredient kAddedIngredients[4] = {
    {"add.mp3", "images/iceCream/1.add/niunai.png", {269.f, 355.f}, 1},
    {"egg.mp3", "images/iceCream/1.add/jidan4.png", {275.f, 361.5f}, 3},
    {"egg.mp3", "images/iceCream/1.add/jidan5.png", {275.f, 361.5f}, 3},
    {"addpowder.mp3", "images/iceCream/1.add/sugar.png", {267.f, 354.5f}, 2},
};

// Indexed by mixing stage, so stage 0 is picture 4; this must match the stage + 4 used for
// flavours with their own pictures.
const char* const kGrapePictures[3] = {
    IceCreamStep01::kGrapePicture4, IceCreamStep01::kGrapePicture5, IceCreamStep01::kGrapePicture6};

// Picture `number` of the flavour: its prefix, the number, ".png".
std::string flavourPicture(int flavour, int number) {
    // Number 1 is the falling topping, 2 the fresh mixture and 3 its look after 100 moves; 4 to 6
    // are asked for only when the flavour is not recoloured from grape. The index is not checked
    // here, so callers must pass a valid one.
    return imagePath[flavour] + std::to_string(number) + ".png";
}

}  // namespace

IceCreamStep01* IceCreamStep01::create(StepHost* host) {
    return createLayer<IceCreamStep01>(host);
}

// Fails only when the bottom plate cannot be made, because centrePlates later uses that plate
// without a check. A chooser that cannot be built is logged and the step is still created.
bool IceCreamStep01::initUI() {
    m_pBottomPlate = engine::Sprite::create(kBottomPlatePicture);
    if (!m_pBottomPlate) {
        engine::logError("IceCreamStep01: %s could not be made", kBottomPlatePicture);
        return false;
    }
    place(m_pBottomPlate, -m_pBottomPlate->getContentSize().width / 2.f, kPlateY);
    addToContentLayer(m_pBottomPlate, 0);
    // The plates take 0.8 seconds each, the tray 1.4 and the ingredients 1.7, pauses included, so
    // dragging starts about 4.7 seconds after this action begins.
    m_pBottomPlate->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.6f, layoutPoint(kPlateX, kPlateY)),
                                 engine::DelayTime::create(0.2f),
                                 engine::CallFunc::create([this]() { bringInTopPlate(); })));

    buildChooser();
    return true;
}

void IceCreamStep01::buildChooser() {
    engine::Sprite* frame = engine::Sprite::create(kChooserFrame);
    if (!frame) {
        engine::logError("IceCreamStep01: %s could not be made; no flavour chooser", kChooserFrame);
        return;
    }
    const engine::Size frameSize = frame->getContentSize();
    m_pChooser = UnitScrollView::create(
        engine::Size(frameSize.width - 40.f, frameSize.height - 70.f), kIconRoot, "");
    if (!m_pChooser) {
        engine::logError("IceCreamStep01: the flavour chooser could not be made");
        return;
    }
    m_pChooser->setDirection(KDGridView::Direction::Vertical);
    m_pChooser->setBackground(frame);
    // Three by three gives a cell to each of the nine flavours, indices 0 to 8.
    m_pChooser->m_Columns = 3;
    m_pChooser->m_Rows = 3;
    m_pChooser->m_TopMargin = 10.f;
    m_pChooser->m_LeftMargin = 25.f;
    m_pChooser->m_RightMargin = 25.f;
    m_pChooser->m_BottomMargin = 10.f;
    m_pChooser->m_ColumnSpacing = 28.f;
    m_pChooser->m_RowSpacing = 30.f;
    m_pChooser->m_AdjustEnable = false;
    if (m_pChooser->m_ScrollView) {
        m_pChooser->m_ScrollView->setBounceable(false);
    }
    place(m_pChooser, kChooserX, kChooserY);
    m_pChooser->setItemClickCall([this](int type, engine::MenuItem* item, int index) {
        onTypeItemClick(type, item, index);
    });
    addToContentLayer(m_pChooser, kChooserZ);
}

void IceCreamStep01::onEnter() {
    StepLayer::onEnter();
    if (m_pHost) {
        m_pHost->changeBackGround(kBackgroundPicture);
    }
    if (m_pChooser) {
        // Loaded here but kept out of sight; clickCallback loads the items again whenever it opens
        // the chooser.
        m_pChooser->loadItems(kFlavourCategory, kIceCreamRecipe.flavourCount);
        if (m_pChooser->m_Menu) {
            m_pChooser->m_Menu->setEnabled(true);
        }
        m_pChooser->setVisible(false);
    }
}

// Null for a tag out of range, before the ingredients have been made, and for the sugar once the
// tray has left.
ToolSprite* IceCreamStep01::getIngredient(int tag) const {
    return tag >= 0 && tag < kIceCreamIngredientCount ? m_pIngredients[tag] : nullptr;
}

// Null for a stage outside 0 to 2, and again once applyMixTexture has shown the picture, because
// that lets the hold go.
engine::Texture* IceCreamStep01::getMixTexture(int stage) const {
    return stage >= 0 && stage < 3 ? m_mixTextures[stage].get() : nullptr;
}

// The entrance: bottom plate (initUI), top plate, tray, then the ingredients falling onto it.

void IceCreamStep01::bringInTopPlate() {
    m_pTopPlate = engine::Sprite::create(kTopPlatePicture);
    if (!m_pTopPlate) {
        engine::logError("IceCreamStep01: %s could not be made", kTopPlatePicture);
        return;
    }
    place(m_pTopPlate, -m_pTopPlate->getContentSize().width / 2.f, kPlateY);
    addToContentLayer(m_pTopPlate, 0);
    m_pTopPlate->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.6f, layoutPoint(kPlateX, kPlateY)),
        engine::DelayTime::create(0.2f), engine::CallFunc::create([this]() { bringInTray(); })));
}

void IceCreamStep01::bringInTray() {
    m_pTray = engine::Sprite::create(kTrayPicture);
    if (!m_pTray) {
        engine::logError("IceCreamStep01: %s could not be made", kTrayPicture);
        return;
    }
    place(m_pTray, m_visibleSize.width + m_pTray->getContentSize().width / 2.f, kTrayY);
    addToContentLayer(m_pTray, 0);
    m_pTray->runAction(
        engine::Sequence::create(bounceTo(1.2f, kTrayX, kTrayY), engine::DelayTime::create(0.2f),
                                 engine::CallFunc::create([this]() { bringInIngredients(); })));
}

// Each ingredient starts one screen height above its spot and falls for 1.5 seconds, so all of
// them land together: on a screen 640 high the sugar drops from 857.5 to 217.5. One whose picture
// is missing is logged and skipped, leaving null at its tag.
void IceCreamStep01::bringInIngredients() {
    for (int tag = 0; tag < kIceCreamIngredientCount; ++tag) {
        ToolSprite* tool = ToolSprite::create(ingredientPath[tag].c_str(), nullptr);
        if (!tool) {
            engine::logError("IceCreamStep01: %s could not be made", ingredientPath[tag].c_str());
            continue;
        }
        m_pIngredients[tag] = tool;
        tool->setTag(tag);
        tool->setDrag(true);
        tool->setDragBack(true);
        tool->cancelEvent(true);
        // The drop target is the top plate, which is at rest by now and does not move again until
        // every ingredient is in and a flavour has been picked.
        tool->addRectByNode(m_pTopPlate, nullptr);
        tool->setDelegate(this);
        const engine::Point spot = kIngredientSpots[tag];
        place(tool, spot.x, m_visibleSize.height + spot.y);
        addToContentLayer(tool, kIngredientZ);

        engine::FiniteTimeAction* landed = nullptr;
        if (tag == kSugarTag) {
            // The last to land: a moment later all four can be dragged.
            landed = engine::Sequence::create(
                engine::DelayTime::create(0.2f), engine::CallFunc::create([this, tool]() {
                    tool->setOriginalPoint(tool->getPosition());
                    setToolsBlocked(std::vector<ToolSprite*>(std::begin(m_pIngredients),
                                                             std::end(m_pIngredients)),
                                    false);
                }));
        } else {
            // Recorded on landing, since the position at creation is above the screen and the
            // drag-back must end on the tray.
            landed =
                engine::CallFunc::create([tool]() { tool->setOriginalPoint(tool->getPosition()); });
        }
        tool->runAction(engine::Sequence::create(
            engine::MoveTo::create(1.5f, layoutPoint(spot.x, spot.y)), landed));
    }
}

// Dragging and dropping.

void IceCreamStep01::onTouchDown(ToolSprite* sprite, engine::Touch* /*touch*/) {
    sprite->setLocalZOrder(sprite->getLocalZOrder() + kToolSpriteHeldZOrderRaise);
}

// Serves the spoon and the ingredients alike. Letting the spoon go stops the sound and the
// turning, but m_iStirCount is kept, so stirring resumes where it left off, for instance at move
// 151 after 150.
void IceCreamStep01::onTouchUp(ToolSprite* sprite, engine::Touch* /*touch*/) {
    if (m_bStirring) {
        AudioHelp::getInstance()->stopLoofEffect();
        if (m_pMixture) {
            m_pMixture->stopAllActions();
        }
        m_bStirring = false;
    }
    sprite->setLocalZOrder(sprite->getLocalZOrder() - kToolSpriteHeldZOrderRaise);
}

void IceCreamStep01::onMoveBackCallback(ToolSprite* /*sprite*/) {}

void IceCreamStep01::onTouchUpInRect(ToolSprite* sprite, engine::Touch* /*touch*/,
                                     const engine::Rect& /*rect*/, int /*index*/) {
    // The spoon shares this delegate, and its tag 4 lies outside the ingredient slots; the range
    // check also has to come before the array is indexed.
    const int tag = sprite->getTag();
    if (tag < 0 || tag >= kIceCreamIngredientCount || sprite != m_pIngredients[tag]) {
        return;
    }
    // Hidden and blocked, not removed, so it cannot be dropped again and m_iAddedCount grows by at
    // most one per ingredient.
    sprite->setVisible(false);
    sprite->cancelEvent(true);
    ++m_iAddedCount;

    const AddedIngredient& added = kAddedIngredients[tag];
    AudioHelp::getInstance()->playEffect(added.sound);
    if (engine::Sprite* inDish = engine::Sprite::create(added.picture)) {
        place(inDish, added.position.x, added.position.y);
        addToContentLayer(inDish, added.z);
        m_pAdded[tag] = inDish;
    } else {
        engine::logError("IceCreamStep01: %s could not be made", added.picture);
    }

    // The drops may come in any order, so the count and not a particular tag decides when the dish
    // is complete.
    if (m_iAddedCount == kIceCreamIngredientCount) {
        sendTrayAway();
    }
}

// Moves the tray right by half the visible width, 480 on a screen 960 wide, then removes the sugar
// and brings the button 0.3 seconds later. Without a tray there is nothing to animate, so the
// button comes at once.
void IceCreamStep01::sendTrayAway() {
    if (!m_pTray) {
        bringInFlavourButton();
        return;
    }
    m_pTray->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::MoveBy::create(0.5f, engine::Point(m_visibleSize.width / 2.f, 0.f)),
        engine::CallFunc::create([this]() {
            if (ToolSprite* sugar = m_pIngredients[kSugarTag]) {
                m_pIngredients[kSugarTag] = nullptr;
                sugar->removeFromParentAndCleanup(true);
            }
        }),
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this]() { bringInFlavourButton(); })));
}

void IceCreamStep01::bringInFlavourButton() {
    m_pFlavourButton = engine::Button::create(kFlavourButtonPicture);
    if (!m_pFlavourButton) {
        engine::logError("IceCreamStep01: %s could not be made", kFlavourButtonPicture);
        return;
    }
    m_pFlavourButton->setTouchCallback(
        [this](engine::Ref* sender, engine::Button::TouchEventType type) {
            clickCallback(sender, type);
        });
    place(m_pFlavourButton, kFlavourButtonX, -m_pFlavourButton->getContentSize().height / 2.f);
    // Disabled until the bounce has ended, so a tap cannot open the chooser while the button is
    // still rising.
    m_pFlavourButton->setEnabled(false);
    m_pFlavourButton->setTouchEnabled(false);
    addToContentLayer(m_pFlavourButton, 0);

    AudioHelp::getInstance()->playEffect("play_bounce.mp3");
    engine::Button* button = m_pFlavourButton;
    m_pFlavourButton->runAction(
        engine::Sequence::create(engine::EaseBounceOut::create(engine::MoveTo::create(
                                     0.5f, layoutPoint(kFlavourButtonX, kFlavourButtonY))),
                                 engine::CallFunc::create([button]() {
                                     button->setEnabled(true);
                                     button->setTouchEnabled(true);
                                 })));
}

// The flavour.

void IceCreamStep01::clickCallback(engine::Ref* /*sender*/, engine::Button::TouchEventType type) {
    if (type != engine::Button::TouchEventType::Ended || !m_pChooser) {
        return;
    }
    if (!m_bChooserOpen) {
        m_bChooserOpen = true;
        m_pChooser->loadItems(kFlavourCategory, kIceCreamRecipe.flavourCount);
        m_pChooser->setVisible(true);
    } else {
        m_bChooserOpen = false;
        m_pChooser->setVisible(false);
    }
}

void IceCreamStep01::onTypeItemClick(int /*type*/, engine::MenuItem* /*item*/, int index) {
    // The first valid pick is final: a second click would otherwise drop another topping and start
    // a second mixture. An invalid index returns before m_iFlavour is set, so the player can
    // choose again.
    if (m_iFlavour >= 0) {
        return;
    }
    if (!kIceCreamRecipe.isFlavour(index)) {
        engine::logError("IceCreamStep01: no flavour %d to pick", index);
        return;
    }
    if (m_pChooser) {
        if (m_pChooser->m_Menu) {
            m_pChooser->m_Menu->setEnabled(false);
        }
        m_pChooser->setVisible(false);
    }
    m_iFlavour = index;
    if (m_pFlavourButton) {
        m_pFlavourButton->setEnabled(false);
        m_pFlavourButton->setTouchEnabled(false);
    }
    AudioHelp::getInstance()->playEffect("add.mp3");
    prepareMixTextures();
    dropTopping();
}

// Gets pictures 4 to 6 ready when the flavour is picked, before they are needed at 200, 300 and
// 400 moves. Strawberry, for example, takes the three grape pictures with hue 71, while chocolate
// loads files of its own numbered 4 to 6. A picture that fails is stored as null, and
// applyMixTexture then leaves the previous one on screen.
void IceCreamStep01::prepareMixTextures() {
    const icecream::ColourShift& shift = icecream::kColourShifts[m_iFlavour];
    for (int stage = 0; stage < 3; ++stage) {
        engine::Texture* texture = nullptr;
        if (shift.shifted) {
            texture = m_pHost ? m_pHost->getHSBTexture(kGrapePictures[stage], shift.hue,
                                                       shift.saturation, shift.brightness)
                              : nullptr;
        } else {
            texture = engine::TextureCache::getInstance()->addImage(
                flavourPicture(m_iFlavour, stage + 4));
        }
        if (!texture) {
            engine::logError("IceCreamStep01: mixing picture %d of flavour %d could not be made",
                             stage + 4, m_iFlavour);
        }
        m_mixTextures[stage] = texture;
    }
}

// Lets picture 1 fall into the dish for a second. If it cannot be made, the mixture starts
// straight away with null, so the step still goes on.
void IceCreamStep01::dropTopping() {
    const std::string picture = flavourPicture(m_iFlavour, 1);
    engine::Sprite* topping = engine::Sprite::create(picture);
    if (!topping) {
        engine::logError("IceCreamStep01: %s could not be made", picture.c_str());
        startMixture(nullptr);
        return;
    }
    place(topping, kToppingX, m_visibleSize.height + topping->getContentSize().height / 2.f);
    addToContentLayer(topping, kToppingZ);
    topping->runAction(engine::Sequence::create(
        engine::MoveTo::create(1.f, layoutPoint(kToppingX, kToppingY)),
        engine::CallFunc::create([this, topping]() { startMixture(topping); })));
}

// Replaces what lies in the dish by a single mixture sprite, then sends the button off and centres
// the plates. A null topping means none was shown. When the mixture cannot be made the member
// stays null, and the stirring code tests for that throughout.
void IceCreamStep01::startMixture(engine::Sprite* topping) {
    const std::string picture = flavourPicture(m_iFlavour, 2);
    m_pMixture = engine::Sprite::create(picture);
    if (m_pMixture && m_pTopPlate) {
        const engine::Size plate = m_pTopPlate->getContentSize();
        // In the top plate's own coordinates, 14 left of its middle: a plate 400 by 300 gives
        // (186, 150). As a child of the plate, the mixture moves along when centrePlates shifts
        // it.
        m_pMixture->setPosition(engine::Point(plate.width / 2.f - 14.f, plate.height / 2.f));
        m_pTopPlate->addChild(m_pMixture, 0);
    } else {
        engine::logError("IceCreamStep01: %s could not be put in the dish", picture.c_str());
        m_pMixture = nullptr;
    }
    for (engine::Sprite*& added : m_pAdded) {
        if (added) {
            added->removeFromParentAndCleanup(true);
            added = nullptr;
        }
    }
    if (topping) {
        topping->removeFromParentAndCleanup(true);
    }
    if (!m_pFlavourButton) {
        centrePlates();
        return;
    }
    m_pFlavourButton->runAction(engine::Sequence::create(
        engine::EaseBounceIn::create(
            engine::MoveBy::create(1.f, engine::Point(m_visibleSize.width / 2.f, 0.f))),
        engine::DelayTime::create(0.2f), engine::CallFunc::create([this]() { centrePlates(); })));
}

// Both plates move in the same 0.8 seconds to the same point, so they stay together; only the top
// plate's sequence goes on to bring the spoon.
void IceCreamStep01::centrePlates() {
    // The middle of the visible screen across, the layout's height.
    const engine::Point centre(m_visibleSize.width / 2.f, layoutPoint(0.f, kPlateY).y);
    m_pBottomPlate->runAction(engine::MoveTo::create(0.8f, centre));
    if (!m_pTopPlate) {
        return;
    }
    m_pTopPlate->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.8f, centre), engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this]() { bringInSpoon(); })));
}

void IceCreamStep01::bringInSpoon() {
    m_pSpoon = ToolSprite::create(kSpoonPicture, nullptr);
    if (!m_pSpoon) {
        engine::logError("IceCreamStep01: %s could not be made", kSpoonPicture);
        return;
    }
    place(m_pSpoon, m_visibleSize.width + m_pSpoon->getContentSize().width / 2.f, kPlateY);
    m_pSpoon->setDrag(true);
    m_pSpoon->cancelEvent(true);
    m_pSpoon->setDelegate(this);
    m_pSpoon->setTag(kSpoonTag);
    if (m_pMixture) {
        m_pSpoon->setMoveRectByNode(m_pMixture, kSpoonArea.origin.x, kSpoonArea.origin.y,
                                    kSpoonArea.size.width, kSpoonArea.size.height);
    }
    addToContentLayer(m_pSpoon, kSpoonZ);
    const engine::Point centre(m_visibleSize.width / 2.f, layoutPoint(0.f, kPlateY).y);
    ToolSprite* spoon = m_pSpoon;
    m_pSpoon->runAction(engine::Sequence::create(
        engine::EaseBounceOut::create(engine::MoveTo::create(1.2f, centre)),
        engine::CallFunc::create([spoon]() { spoon->cancelEvent(false); })));
}

// Stirring.

void IceCreamStep01::onTouchMove(ToolSprite* sprite, engine::Touch* /*touch*/) {
    if (sprite->getTag() != kSpoonTag || sprite != m_pSpoon) {
        return;
    }
    stir();
}

// Counts touch moves, not distance or time, and nothing is counted after 400. The first move of a
// press starts the sound and one turn per second; m_bStirring keeps later moves from stacking up
// more of them until onTouchUp clears it.
void IceCreamStep01::stir() {
    if (m_iStirCount >= kStirDone) {
        return;
    }
    ++m_iStirCount;
    if (!m_bStirring) {
        m_bStirring = true;
        playLoopEffect("stir the batter.mp3");
        if (m_pMixture) {
            m_pMixture->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f)));
        }
    }
    // The count rises by one per call, so no threshold can be jumped over and each picture change
    // happens once.
    switch (m_iStirCount) {
        case kStirStage3:
            if (m_pMixture) {
                m_pMixture->setTexture(flavourPicture(m_iFlavour, 3));
            }
            break;
        case kStirStage4:
            applyMixTexture(0);
            break;
        case kStirStage5:
            applyMixTexture(1);
            break;
        case kStirDone:
            applyMixTexture(2);
            finishStirring();
            break;
        default:
            break;
    }
}

void IceCreamStep01::applyMixTexture(int stage) {
    if (m_pMixture && m_mixTextures[stage]) {
        m_pMixture->setTexture(m_mixTextures[stage].get());
    }
    // Released even when there was no mixture to show it on; each stage is used once, so the step
    // need not keep it any longer.
    m_mixTextures[stage].reset();
}

// Runs once, from move 400. It blocks the spoon first so that it cannot be dragged while it slides
// out, and creates the next step with the chosen flavour only when the spoon is gone.
void IceCreamStep01::finishStirring() {
    if (m_pMixture) {
        m_pMixture->stopAllActions();
    }
    AudioHelp::getInstance()->stopLoofEffect();
    if (!m_pSpoon) {
        handOverNext(IcreCreamStep02::create(m_pHost, m_iFlavour));
        return;
    }
    m_pSpoon->cancelEvent(true);
    ToolSprite* spoon = m_pSpoon;
    m_pSpoon->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.5f, engine::Point(m_visibleSize.width, 0.f)),
        engine::CallFunc::create([this, spoon]() {
            m_pSpoon = nullptr;
            spoon->removeFromParentAndCleanup(true);
            handOverNext(IcreCreamStep02::create(m_pHost, m_iFlavour));
        })));
}
