/*
 * Runs the freezing step of the ice cream as a chain of timed actions that waits at three drags:
 * the ice, the flavour bowl, then the covered large bowl. initUI() starts the entrance, and from
 * there each sequence ends in a callback that opens the next stage, so dropping a callback stops
 * the step where it is. Finished drags come back through onTouchUpInRect(), which chooses the
 * stage by the tool. m_iFlavour selects between two sets of pouring pictures, and m_iPouredCount
 * tells when both ingredients are in. The last callback passes the flavour on to decoration.
 */
#include "Classes/recipes/IcreCreamStep02.h"

#include <string>
#include <utility>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/GameData.h"
#include "Classes/StepHost.h"
#include "Classes/recipes/IceCreamFlavours.h"
#include "Classes/recipes/Recipes.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/JumpBy.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

constexpr const char* kFridgePicture = "images/iceCream/pouring/fridge.png";
constexpr const char* kFridgeClosedPicture = "images/iceCream/pouring/fridgeClose.png";
constexpr const char* kCabinetPicture = "images/iceCream/pouring/cabinet.png";
constexpr const char* kTablePicture = "images/iceCream/pouring/table.png";
constexpr const char* kIcePicture = "images/iceCream/pouring/ice_0.png";
// Frame 0 is the ice as the player drags it (kIcePicture); dropIce() plays frames 1 to 5 in the
// large bowl, so frame 1 is also the sprite's starting picture.
constexpr const char* kIceFrames = "images/iceCream/pouring/ice_%d.png";
constexpr const char* kIceInBowlPicture = "images/iceCream/pouring/ice_1.png";
constexpr const char* kLargeBowlPicture = "images/iceCream/pouring/bowl_6.png";
constexpr const char* kSmallBowlPicture = "images/iceCream/pouring/bowl.png";
constexpr const char* kEmptyBowlPicture = "images/iceCream/pouring/bowl_2.png";
constexpr const char* kGrapeFlavourPicture = "images/iceCream/pouring/grape_1.png";
constexpr const char* kGrapePourPicture = "images/iceCream/pouring/grape_2.png";
// Frame 1 is the flavour lying in the small bowl and frames 2 to 7 are the pour. The other
// flavours without pictures of their own are recoloured from these same files.
constexpr const char* kGrapePourFrames = "images/iceCream/pouring/grape_%d.png";
constexpr const char* kCoverPicture = "images/iceCream/pouring/cover.png";
constexpr const char* kFridgeBowlPicture = "images/iceCream/pouring/bowl_8.png";
constexpr const char* kClockPicture = "images/cakePop/Ingredients/clock.png";
constexpr const char* kClockFacePicture = "images/cakePop/Ingredients/clock_3.png";
constexpr const char* kShortHandPicture = "images/cakePop/Ingredients/clock_1.png";
constexpr const char* kLongHandPicture = "images/cakePop/Ingredients/clock_2.png";
constexpr const char* kHandHintPicture = "images/ui/shou1_android.png";

// The step's layout: points of the 960 x 640 design area, unless said otherwise.
const engine::Point kFridgeAt(256.f, 380.f);
// From the right edge.
const engine::Point kCabinetAt(20.f, 280.f);
// From the bottom edge.
const engine::Point kTableAt(480.f, 0.f);
// The ice and the flavour bowl come in from beyond the left edge to these.
const engine::Point kIceAt(125.f, 310.f);
const engine::Point kFlavourBowlAt(455.f, 240.5f);
// The large bowl comes in from beyond the right edge.
const engine::Point kLargeBowlAt(730.f, 290.f);
const engine::Point kFridgeBowlAt(200.f, 535.5f);
// The clock drops from above the top edge.
const engine::Point kClockAt(685.5f, 460.f);
// Where the moving hand starts and the ways it shows.
const engine::Point kHandOverIce(125.f, 295.f);
// A little left of and below kFlavourBowlAt (455, 240.5), so the two have to be moved together.
const engine::Point kHandOverFlavourBowl(415.f, 210.5f);
const engine::Point kHandOverLargeBowl(730.f, 275.f);
// Twenty below kFridgeBowlAt, so the hand ends where the bowl will later stand in the fridge.
const engine::Point kHandOverFridge(200.f, 515.5f);
// In the large bowl's own coordinates: the ice, the flavour and the poured flavour.
const engine::Point kIceInLargeBowl(51.f, 135.f);
const engine::Point kFlavourInLargeBowl(51.f, 139.f);
const engine::Point kPouredInLargeBowl(51.f, 138.f);
// The cover comes down onto the bowl from this far above it (y over the visible height).
const engine::Point kCoverOnBowl(121.f, 71.f);
// In the clock's own coordinates.
constexpr float kShortHandBelowCentre = 20.f;
const engine::Point kLongHandAt(47.1f, 50.f);

// Above the tools, the fridge bowl and the clock, which are added to the content layer at 0 to 2.
constexpr int kHandHintZ = 300;
// Above the ice, the empty bowl and the poured flavour, which are children of the large bowl at 0.
constexpr int kCoverZ = 5;

// Chocolate's and chocolate chip's own pouring pictures: "%d" for the frame number.
std::string ownPouringFrames(int flavour) {
    // Every flavour but chocolate gets the chocolate chip pictures here, so callers test
    // ownPouringPictures() first.
    return flavour == icecream::kChocolate ? "images/iceCream/pouring/chocolate_%d.png"
                                           : "images/iceCream/pouring/chocolate chip_%d.png";
}

}  // namespace

IcreCreamStep02* IcreCreamStep02::create(StepHost* host, int flavour) {
    // The flavour is settled before the layer exists because it later indexes
    // icecream::kColourShifts without another check.
    if (!kIceCreamRecipe.isFlavour(flavour)) {
        engine::logError("IcreCreamStep02: no flavour %d; grape instead", flavour);
        flavour = icecream::kGrape;
    }
    return createLayer<IcreCreamStep02>(host, flavour);
}

// Building the bowl, preparing its texture and pouring all branch on this one test. They have to
// agree: a flavour that answers true never gets m_flavourTexture or m_flavourLayerRect, which the
// recoloured pour needs.
bool IcreCreamStep02::ownPouringPictures() const {
    return m_iFlavour == icecream::kChocolate || m_iFlavour == icecream::kChocolateChip;
}

bool IcreCreamStep02::initUI() {
    m_pFridge = engine::Sprite::create(kFridgePicture);
    engine::Sprite* cabinet = engine::Sprite::create(kCabinetPicture);
    engine::Sprite* table = engine::Sprite::create(kTablePicture);
    m_pIce = ToolSprite::create(kIcePicture, nullptr);
    m_pHandHint = engine::Sprite::create(kHandHintPicture);
    // All five are tested before any is placed, so the code below can use them without further
    // checks.
    if (!m_pFridge || !cabinet || !table || !m_pIce || !m_pHandHint) {
        engine::logError("IcreCreamStep02: the kitchen's pictures could not be made");
        return false;
    }
    place(m_pFridge, kFridgeAt.x, kFridgeAt.y);
    addToBackGroundLayer(m_pFridge, 0);
    place(cabinet, kCabinetAt.x, kCabinetAt.y, kBorderRight, kBorderNone, engine::Point(1.f, 0.5f));
    addToBackGroundLayer(cabinet, 2);
    place(table, kTableAt.x, kTableAt.y, kBorderNone, kBorderBottom, engine::Point(0.5f, 0.f));
    addToBackGroundLayer(table, 3);

    // Minus half its own width puts the ice just outside the left edge, from where bounceTo()
    // brings it in.
    place(m_pIce, -m_pIce->getContentSize().width / 2.f, kIceAt.y, kBorderLeft);
    m_pIce->setDelegate(this);
    m_pIce->setTag(kIceTag);
    m_pIce->setDrag(true);
    m_pIce->setDragBack(true);
    // The ice is set up for dragging but its touches stay cancelled until the hand has shown the
    // way; bringInLargeBowl() lifts this.
    m_pIce->cancelEvent(true);
    addToContentLayer(m_pIce, 1);
    m_pIce->runAction(bounceTo(1.5f, kIceAt.x, kIceAt.y));

    // The texture comes first, since buildFlavourBowl() reads it to decide whether to lay a
    // flavour picture in the bowl.
    prepareFlavourTexture();
    if (!buildFlavourBowl()) {
        return false;
    }
    place(m_pFlavourBowl, -m_pFlavourBowl->getContentSize().width / 2.f, kFlavourBowlAt.y,
          kBorderLeft);
    m_pFlavourBowl->setDelegate(this);
    m_pFlavourBowl->setTag(kFlavourBowlTag);
    m_pFlavourBowl->setDrag(true);
    m_pFlavourBowl->setDragBack(true);
    m_pFlavourBowl->cancelEvent(true);
    addToContentLayer(m_pFlavourBowl, 1);
    // The first wait matches the ice's 1.5 second bounce, so the pieces arrive one after another.
    // The large bowl is called at 1.5 + 1.2 + 0.1 = 2.8 seconds, settles at 4.0, and the hand's
    // 1.6 seconds make the ice draggable at about 5.6.
    m_pFlavourBowl->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), bounceTo(1.2f, kFlavourBowlAt.x, kFlavourBowlAt.y),
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this]() { bringInLargeBowl(); })));

    place(m_pHandHint, kHandOverIce.x, kHandOverIce.y);
    addToContentLayer(m_pHandHint, kHandHintZ);
    // Hidden but already over the ice, because showTheWay() starts from wherever the hand is.
    m_pHandHint->setVisible(false);
    return true;
}

// Leaves m_flavourTexture null for the flavours with their own pictures, and also when the picture
// cannot be made. The second case is only logged, and the step goes on with a bowl that has no
// flavour picture in it.
void IcreCreamStep02::prepareFlavourTexture() {
    if (ownPouringPictures()) {
        return;
    }
    // The source pictures are grape already, so grape is loaded as it is, while the others need
    // the host to shift hue, saturation and brightness.
    if (m_iFlavour == icecream::kGrape) {
        m_flavourTexture = engine::TextureCache::getInstance()->addImage(kGrapeFlavourPicture);
    } else if (m_pHost) {
        const icecream::ColourShift& shift = icecream::kColourShifts[m_iFlavour];
        m_flavourTexture = m_pHost->getHSBTexture(kGrapeFlavourPicture, shift.hue, shift.saturation,
                                                  shift.brightness);
    }
    if (!m_flavourTexture) {
        engine::logError("IcreCreamStep02: the flavour picture of flavour %d could not be made",
                         m_iFlavour);
    }
}

// Fails only when the bowl tool itself cannot be made. With their own pictures, bowl and flavour
// are one image; otherwise the flavour is a separate child centred in the small bowl.
bool IcreCreamStep02::buildFlavourBowl() {
    if (ownPouringPictures()) {
        // A range from 1 to 1 gives a single path, the format with its number filled in.
        const std::string picture = StepLayer::framePaths(ownPouringFrames(m_iFlavour), 1, 1)[0];
        m_pFlavourBowl = ToolSprite::create(picture.c_str(), nullptr);
        if (!m_pFlavourBowl) {
            engine::logError("IcreCreamStep02: %s could not be made", picture.c_str());
        }
        return m_pFlavourBowl != nullptr;
    }
    m_pFlavourBowl = ToolSprite::create(kSmallBowlPicture, nullptr);
    if (!m_pFlavourBowl) {
        engine::logError("IcreCreamStep02: %s could not be made", kSmallBowlPicture);
        return false;
    }
    if (m_flavourTexture) {
        engine::Sprite* flavour = engine::Sprite::createWithTexture(m_flavourTexture.get());
        const engine::Size bowl = m_pFlavourBowl->getContentSize();
        flavour->setPosition(engine::Point(bowl.width / 2.f, bowl.height / 2.f));
        flavour->setTag(kFlavourLayerTag);
        m_pFlavourBowl->addChild(flavour, 0);
        // Taken after the position is set, so the box is in the bowl's space. pourFlavour() uses
        // it as the texture rectangle of each recoloured frame, so moving or scaling the flavour
        // here also changes how those frames are cut.
        m_flavourLayerRect = flavour->getBoundingBox();
    }
    return true;
}

void IcreCreamStep02::bringInLargeBowl() {
    m_pLargeBowl = ToolSprite::create(kLargeBowlPicture, nullptr);
    if (!m_pLargeBowl) {
        engine::logError("IcreCreamStep02: %s could not be made", kLargeBowlPicture);
        return;
    }
    place(m_pLargeBowl, m_visibleSize.width + m_pLargeBowl->getContentSize().width / 2.f,
          kLargeBowlAt.y);
    // No setDrag() here: the large bowl is only a target for now, and finishAddIngredient() makes
    // it draggable.
    m_pLargeBowl->setDelegate(this);
    m_pLargeBowl->setTag(kLargeBowlTag);
    addToContentLayer(m_pLargeBowl, 0);
    m_pLargeBowl->runAction(engine::Sequence::create(
        bounceTo(1.2f, kLargeBowlAt.x, kLargeBowlAt.y), engine::CallFunc::create([this]() {
            // The ice is released only after the hand has finished. Its drop area and its return
            // point are recorded at that moment, when both bounces are over and the bowl and the
            // ice stand at their final places.
            showTheWay(kHandOverLargeBowl, 1.f, [this]() {
                m_pIce->cancelEvent(false);
                m_pIce->addRectByNode(m_pLargeBowl, nullptr);
                m_pIce->setOriginalPoint(m_pIce->getPosition());
            });
        })));
}

void IcreCreamStep02::showTheWay(const engine::Point& to, float seconds,
                                 std::function<void()> done) {
    // The hand takes 0.3 seconds more than the move at each end, so a move of 1 second lasts 1.6
    // in all. It stays where it stopped, hidden, so a caller that wants another starting point has
    // to set the position first.
    m_pHandHint->setVisible(true);
    engine::Sprite* hint = m_pHandHint;
    m_pHandHint->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::MoveTo::create(seconds, layoutPoint(to.x, to.y)),
        engine::DelayTime::create(0.3f), engine::CallFunc::create([hint, done]() {
            // Hidden before done() runs, so the hand is out of the way by the time the tool can be
            // dragged.
            hint->setVisible(false);
            done();
        })));
}

// Holding and dropping.

void IcreCreamStep02::onTouchDown(ToolSprite* sprite, engine::Touch* /*touch*/) {
    // The held tool is drawn above the others; onTouchUp() takes off the same amount, so the two
    // tests must stay alike or the order would drift with each touch. The large bowl keeps its
    // order.
    if (sprite->getTag() != kLargeBowlTag) {
        sprite->setLocalZOrder(sprite->getLocalZOrder() + kToolSpriteHeldZOrderRaise);
    }
}

void IcreCreamStep02::onTouchUp(ToolSprite* sprite, engine::Touch* /*touch*/) {
    if (sprite->getTag() != kLargeBowlTag) {
        sprite->setLocalZOrder(sprite->getLocalZOrder() - kToolSpriteHeldZOrderRaise);
    }
}

void IcreCreamStep02::onTouchUpInRect(ToolSprite* sprite, engine::Touch* /*touch*/,
                                      const engine::Rect& /*rect*/, int /*index*/) {
    // Each tool gets its drop area only when its turn comes, which keeps the drops in order: ice,
    // flavour, large bowl. The ice's pointer is cleared once its animation ends.
    if (sprite == m_pIce) {
        dropIce();
    } else if (sprite == m_pFlavourBowl) {
        pourFlavour();
    } else if (sprite == m_pLargeBowl) {
        freeze();
    }
}

// Swaps the dragged ice for an animated sprite inside the large bowl. The tool is locked and
// hidden at once, so it cannot be dropped twice, and is removed when the animation is over.
void IcreCreamStep02::dropIce() {
    playEffectAfter(0.65f, "ice.mp3");
    m_pIce->cancelEvent(true);
    m_pIce->setDragBack(false);
    m_pIce->setVisible(false);

    engine::Sprite* ice = engine::Sprite::create(kIceInBowlPicture);
    engine::FiniteTimeAction* animation = frameAnimation(kIceFrames, 1, 5, kIceFrameSeconds);
    auto poured = engine::CallFunc::create([this]() {
        if (m_pIce) {
            m_pIce->removeFromParentAndCleanup(true);
            m_pIce = nullptr;
        }
        // The count goes to 1 here directly rather than through onePoured(): the flavour bowl is
        // still locked, so the ice can never be the ingredient that completes the pair.
        ++m_iPouredCount;
        // The last hint left the hand over the large bowl, so it is moved back to the flavour bowl
        // before showing the second drag.
        m_pHandHint->setPosition(layoutPoint(kHandOverFlavourBowl.x, kHandOverFlavourBowl.y));
        showTheWay(kHandOverLargeBowl, 0.9f, [this]() {
            m_pFlavourBowl->cancelEvent(false);
            m_pFlavourBowl->addRectByNode(m_pLargeBowl, nullptr);
            m_pFlavourBowl->setOriginalPoint(m_pFlavourBowl->getPosition());
        });
    });
    // An empty sprite takes the picture's place because the sequence needs a node to run on, and
    // its callback is what unlocks the flavour bowl.
    if (!ice) {
        engine::logError("IcreCreamStep02: %s could not be made", kIceInBowlPicture);
        ice = engine::Sprite::create();
    }
    ice->setPosition(kIceInLargeBowl);
    m_pLargeBowl->addChild(ice, 0);
    ice->runAction(engine::Sequence::create(animation, poured));
}

// Plays the pour in the large bowl in one of two ways: a single animation for the flavours with
// their own pictures, or an empty bowl with the grape pour, recoloured if need be, drawn over it.
// Both have to stop the looping sound and reach onePoured().
void IcreCreamStep02::pourFlavour() {
    playLoopEffectAfter(0.8f, "add batter.mp3");
    m_pFlavourBowl->cancelEvent(true);
    m_pFlavourBowl->setDragBack(false);
    m_pFlavourBowl->setVisible(false);

    if (ownPouringPictures()) {
        const std::string frames = ownPouringFrames(m_iFlavour);
        // The sprite starts on frame 2, the first of the pour, since frame 1 is the full bowl the
        // player has just dragged.
        engine::Sprite* pour = engine::Sprite::create(framePaths(frames, 2, 2)[0]);
        if (!pour) {
            pour = engine::Sprite::create();
        }
        pour->setPosition(kFlavourInLargeBowl);
        m_pLargeBowl->addChild(pour, 0);
        pour->runAction(engine::Sequence::create(frameAnimation(frames, 2, 8, kPourFrameSeconds),
                                                 engine::CallFunc::create([this]() {
                                                     AudioHelp::getInstance()->stopLoofEffect();
                                                     onePoured();
                                                 })));
        return;
    }

    engine::Sprite* emptyBowl = engine::Sprite::create(kEmptyBowlPicture);
    if (!emptyBowl) {
        emptyBowl = engine::Sprite::create();
    }
    emptyBowl->setPosition(kFlavourInLargeBowl);
    m_pLargeBowl->addChild(emptyBowl, 0);
    engine::Sprite* pour = engine::Sprite::create(kGrapePourPicture);
    if (!pour) {
        pour = engine::Sprite::create();
    }
    // Added after the empty bowl at the same z-order, so the flavour is meant to be drawn over it.
    pour->setPosition(kPouredInLargeBowl);
    m_pLargeBowl->addChild(pour, 0);

    engine::FiniteTimeAction* animation = nullptr;
    if (m_iFlavour == icecream::kGrape) {
        animation = frameAnimation(kGrapePourFrames, 2, 7, kPourFrameSeconds);
    } else {
        // The grape frames recoloured, each cut to the flavour picture's box.
        const icecream::ColourShift& shift = icecream::kColourShifts[m_iFlavour];
        std::vector<engine::SpriteFrame*> frames;
        for (const std::string& path : framePaths(kGrapePourFrames, 2, 7)) {
            engine::Texture* texture =
                m_pHost ? m_pHost->getHSBTexture(path.c_str(), shift.hue, shift.saturation,
                                                 shift.brightness)
                        : nullptr;
            // A frame that fails repeats the one before it, which keeps the later frames at their
            // own times. Failures at the very start have nothing to repeat and are filled in
            // below.
            if (texture) {
                frames.push_back(
                    engine::SpriteFrame::createWithTexture(texture, m_flavourLayerRect));
            } else {
                engine::logError("IcreCreamStep02: %s could not be recoloured", path.c_str());
                if (!frames.empty()) {
                    frames.push_back(frames.back());
                }
            }
        }
        if (frames.empty()) {
            // With no frame at all, a wait of 6 x 0.35 = 2.1 seconds keeps the pour's length and
            // the callback after it.
            animation = engine::DelayTime::create(6 * kPourFrameSeconds);
        } else {
            // Only frames missing from the start can leave fewer than six. If 2, 3 and 5 fail, the
            // loop above gives 4, 4, 6, 7, and two copies of the first make it 4, 4, 4, 4, 6, 7,
            // with 6 and 7 still in their places.
            while (frames.size() < 6) {
                frames.insert(frames.begin(), frames.front());
            }
            // The sprite was made with the grape picture, so it takes the first recoloured frame
            // before the animation starts.
            pour->setSpriteFrame(frames.front());
            engine::Animation* pouring = engine::Animation::create(frames, kPourFrameSeconds);
            // The last frame has to stay: it is the flavour lying in the large bowl while the
            // cover comes down.
            pouring->setRestoreOriginalFrame(false);
            animation = engine::Animate::create(pouring);
        }
    }
    pour->runAction(engine::Sequence::create(
        animation, engine::CallFunc::create([this, emptyBowl]() {
            AudioHelp::getInstance()->stopLoofEffect();
            // The emptied bowl leaves by a whole visible width to the left, and the pour counts as
            // finished only after that, so the cover does not come down on a bowl that is still
            // there.
            emptyBowl->runAction(engine::Sequence::create(
                engine::MoveBy::create(0.7f, engine::Point(-m_visibleSize.width, 0.f)),
                engine::CallFunc::create([this, emptyBowl]() {
                    emptyBowl->removeFromParentAndCleanup(true);
                    onePoured();
                })));
            m_flavourTexture.reset();
            if (m_pFlavourBowl) {
                m_pFlavourBowl->removeFromParentAndCleanup(true);
                m_pFlavourBowl = nullptr;
            }
        })));
}

void IcreCreamStep02::onePoured() {
    ++m_iPouredCount;
    // The ice has already made the count 1, so the flavour brings it to 2 and the cover follows.
    // The exact comparison starts the cover once, even if the count were to rise further.
    if (m_iPouredCount == 2) {
        finishAddIngredient();
    }
}

// Covering and freezing.

void IcreCreamStep02::finishAddIngredient() {
    engine::Sprite* cover = engine::Sprite::create(kCoverPicture);
    if (!cover) {
        engine::logError("IcreCreamStep02: %s could not be made", kCoverPicture);
        cover = engine::Sprite::create();
    }
    const float height = m_visibleSize.height;
    // Starts one visible height above its resting y of 71 and moves down by the same height, so it
    // ends at (121, 71) in the bowl's own space on any screen.
    cover->setPosition(engine::Point(kCoverOnBowl.x, height + kCoverOnBowl.y));
    m_pLargeBowl->addChild(cover, kCoverZ);
    cover->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.8f, engine::Point(0.f, -height)), engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this]() {
            std::vector<engine::FiniteTimeAction*> wobble;
            // The turns add up to 0, so the bowl ends upright. The outer steps are half swings: it
            // goes to -10, then between 10 and -10, and back to 0, in 8 x 0.2 = 1.6 seconds.
            for (float degrees : {-10.f, 20.f, -20.f, 20.f, -20.f, 20.f, -20.f, 10.f}) {
                wobble.push_back(engine::RotateBy::create(0.2f, degrees));
            }
            wobble.push_back(engine::CallFunc::create([this]() {
                // The hand needs no new position, as the flavour's hint left it over the large
                // bowl. Only after it has moved to the fridge does the bowl become draggable with
                // the fridge as its target.
                showTheWay(kHandOverFridge, 1.1f, [this]() {
                    m_pLargeBowl->setDrag(true);
                    m_pLargeBowl->setDragBack(true);
                    m_pLargeBowl->addRectByNode(m_pFridge, nullptr);
                    m_pLargeBowl->setOriginalPoint(m_pLargeBowl->getPosition());
                });
            }));
            m_pLargeBowl->runAction(engine::Sequence::create(wobble));
        })));
}

// The covered bowl is hidden and a separate picture of it appears in the open fridge. Half a
// second later the door closes, which means hiding that picture and changing the fridge's texture,
// and the clock starts.
void IcreCreamStep02::freeze() {
    m_pLargeBowl->cancelEvent(true);
    m_pLargeBowl->setDragBack(false);
    m_pLargeBowl->setVisible(false);

    m_pFridgeBowl = engine::Sprite::create(kFridgeBowlPicture);
    if (!m_pFridgeBowl) {
        engine::logError("IcreCreamStep02: %s could not be made", kFridgeBowlPicture);
        m_pFridgeBowl = engine::Sprite::create();
    }
    place(m_pFridgeBowl, kFridgeBowlAt.x, kFridgeBowlAt.y);
    addToContentLayer(m_pFridgeBowl, 2);

    m_pFridge->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                  engine::CallFunc::create([this]() {
                                                      m_pFridgeBowl->setVisible(false);
                                                      m_pFridge->setTexture(kFridgeClosedPicture);
                                                      runClock();
                                                  })));
}

void IcreCreamStep02::runClock() {
    m_pClock = engine::Sprite::create(kClockPicture);
    m_pClockFace = engine::Sprite::create(kClockFacePicture);
    m_pShortHand = engine::Sprite::create(kShortHandPicture);
    m_pLongHand = engine::Sprite::create(kLongHandPicture);
    // The clock is shown whole or not at all; the four pointers are cleared together, so
    // getClock() gives null when a picture is missing.
    if (!m_pClock || !m_pClockFace || !m_pShortHand || !m_pLongHand) {
        engine::logError("IcreCreamStep02: the clock's pictures could not be made");
        m_pClock = m_pClockFace = m_pShortHand = m_pLongHand = nullptr;
        return;
    }
    const engine::Size clock = m_pClock->getContentSize();
    place(m_pClock, kClockAt.x, m_visibleSize.height + clock.height / 2.f);
    addToContentLayer(m_pClock, 1);
    m_pClockFace->setPosition(engine::Point(clock.width / 2.f, clock.height / 2.f));
    m_pClock->addChild(m_pClockFace, 0);
    // The anchor is the point a hand turns about: the lower left corner for the short hand, the
    // middle of the lower edge for the long one.
    m_pShortHand->setAnchorPoint(engine::Point(0.f, 0.f));
    m_pShortHand->setPosition(
        engine::Point(clock.width / 2.f, clock.height / 2.f - kShortHandBelowCentre));
    m_pClock->addChild(m_pShortHand, 0);
    m_pLongHand->setAnchorPoint(engine::Point(0.5f, 0.f));
    // The anchor still serves as the pivot but no longer counts for the position, so kLongHandAt
    // has to be read without it.
    m_pLongHand->setIgnoreAnchorPointForPosition(true);
    m_pLongHand->setPosition(kLongHandAt);
    m_pClock->addChild(m_pLongHand, 0);

    m_pClock->runAction(engine::Sequence::create(
        bounceTo(1.8f, kClockAt.x, kClockAt.y), engine::CallFunc::create([this]() {
            AudioHelp::getInstance()->playEffect("timer.mp3");
            m_pShortHand->runAction(engine::RotateBy::create(2.9f, 20.f));
            // Both hands turn for 2.9 seconds, so waiting for the long one covers the short one
            // too. Change the two durations together.
            m_pLongHand->runAction(engine::Sequence::create(
                engine::RotateBy::create(2.9f, 360.f), engine::CallFunc::create([this]() {
                    m_pClock->runAction(engine::Sequence::create(
                        engine::JumpBy::create(1.5f, engine::Point::zero(), 25.f, 3),
                        engine::DelayTime::create(0.5f), engine::DelayTime::create(0.5f),
                        engine::CallFunc::create([this]() {
                            // Undoes the closing in freeze(): the open picture returns and the
                            // bowl shows again, for 0.2 seconds before decoration takes over.
                            m_pFridge->setTexture(kFridgePicture);
                            m_pFridgeBowl->setVisible(true);
                            m_pFridge->runAction(engine::Sequence::create(
                                engine::DelayTime::create(0.2f), engine::CallFunc::create([this]() {
                                    handOverDecoration(kIceCreamRecipe, m_iFlavour);
                                })));
                        })));
                })));
        })));
}
