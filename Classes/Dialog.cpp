/*
 * Builds a modal panel and turns a tap, dismiss or onBack into an answer to the callback. Creation
 * stores the settings and buildUI makes the nodes; the text setters write into those nodes, so
 * they need a dialog that was built. The panel waits at a reduced scale until the enter transition
 * ends. A tap plays a short closing action that ends in answer, while dismiss and onBack call
 * answer at once; answer takes the dialog off its parent before it tells the callback.
 */
#include "Classes/Dialog.h"

#include <cmath>
#include <string>

#include "Classes/AdapterScreen.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

const char* const kFramePicture = "images/ui/dialog/ui02_frame.png";
const char* const kOkPicture = "images/ui/dialog/ui02_btn_ok.png";
const char* const kNoPicture = "images/ui/dialog/ui02_btn_no.png";
const char* const kYesPicture = "images/ui/dialog/ui02_btn_yes.png";

constexpr float kTextSize = 40.f;
constexpr float kSmallestTextSize = 24.f;
constexpr float kButtonTextSize = 30.f;
constexpr float kButtonPadding = 30.f;
constexpr float kShownScale = 1.f;
constexpr float kHiddenScale = 0.3f;
constexpr float kLeaveDuration = 0.1f;
constexpr int kMenuZOrder = 88;
const engine::Size kButtonSize(150.f, 70.f);
const uint8_t kDimAlpha = 150;
const engine::Color3B kButtonTextColor{255, 255, 218};
const engine::Size kScreenDialogSize(417.f, 346.f);
constexpr engine::Color3B kScreenTextColor{204, 76, 25};

// The picture, or when it cannot be loaded an empty sprite of the size the picture would
// have, so that the dialog still lays out and can be answered.
engine::Sprite* pictureOrStandIn(const char* picture, const engine::Size& standInSize) {
    // The engine's stand-in has the size the header claims or a default; the dialog knows
    // better what its pictures measure.
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (sprite && !sprite->getTexture()->isStandIn()) {
        return sprite;
    }
    engine::logError("Dialog: picture \"%s\" cannot be loaded", picture);
    engine::Sprite* standIn = engine::Sprite::create();
    standIn->setContentSize(standInSize);
    return standIn;
}

// Makes one button with a centred text label as large as the button itself, and hands the label
// back through `label` so the text can be set later. The tag is what onClick reads to tell no from
// yes.
engine::MenuItemSprite* makeButton(const char* picture, int tag, engine::Label*& label,
                                   Dialog* dialog) {
    engine::Sprite* normal = pictureOrStandIn(picture, kButtonSize);
    // The same picture serves the normal and the pressed state, so a press does not change the
    // look.
    engine::Sprite* selected = pictureOrStandIn(picture, kButtonSize);
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(
        normal, selected, nullptr, [dialog](engine::Ref* sender) { dialog->onClick(sender); });
    button->setTag(tag);
    button->setAnchorPoint(engine::Point(0.5f, 0.f));
    const engine::Size size = button->getContentSize();
    label = engine::Label::create("", Dialog::kFontFile, kButtonTextSize, size,
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    label->setColor(kButtonTextColor);
    button->addChild(label);
    return button;
}

}  // namespace

Dialog* Dialog::create(const engine::Size& size, void* data, int buttons,
                       DialogDirection direction) {
    Dialog* dialog = new Dialog();
    return engine::autoreleaseIf(dialog, dialog->initWithSize(size, data, buttons, direction));
}

Dialog* Dialog::createForScreen(const char* message, void* data, DialogCallback* callback,
                                int buttons, DialogDirection direction) {
    Dialog* dialog = create(kScreenDialogSize, data, buttons, direction);
    if (!dialog) {
        return nullptr;
    }
    dialog->setAnchorPoint(engine::Point(0.f, 0.f));
    AdapterScreen::getInstance()->setExactPosition(dialog, 0.f, 0.f, engine::Point(0.f, 0.f),
                                                   kBorderLeft, kBorderBottom);
    dialog->setContentText(message);
    dialog->setPositiveBtnText("");
    dialog->setNegativeBtnText("");
    dialog->setContentTextColor(kScreenTextColor);
    dialog->setCallback(callback);
    return dialog;
}

bool Dialog::initWithSize(const engine::Size& size, void* data, int buttons,
                          DialogDirection direction) {
    // The dim's alpha stays with the dim: a colour layer does not pass its opacity on.
    if (!engine::LayerColor::initWithColor(engine::Color4B{0, 0, 0, kDimAlpha})) {
        return false;
    }
    // Stored before buildUI, which reads the size, the button count and the direction.
    m_iButtons = buttons;
    m_size = size;
    m_eDirection = direction;
    m_pUserData = data;
    buildUI();
    return m_pMenu != nullptr;
}

void Dialog::buildUI() {
    // A colour layer keeps its alpha to itself: the panel on the invisible fill shows whole.
    m_pContentNode =
        engine::LayerColor::create(engine::Color4B{100, 0, 0, 0}, m_size.width, m_size.height);
    m_pContentNode->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_pContentNode->setScale(kHiddenScale);
    addChild(m_pContentNode);

    engine::Sprite* frame = pictureOrStandIn(kFramePicture, m_size);
    m_pFrame = frame;
    // The middle of a 960 x 640 layout, or of a 640 x 960 one for any direction other than
    // horizontal.
    const engine::Point center =
        m_eDirection == kDialogHorizontal ? engine::Point(480, 320) : engine::Point(320, 480);
    AdapterScreen::getInstance()->setExactPosition(
        frame, center.x, center.y, engine::Point(0.5f, 0.5f), kBorderNone, kBorderNone);
    m_pContentNode->addChild(frame);
    const engine::Size frameSize = frame->getContentSize();

    m_pTitleLabel = engine::Label::create("", kFontFile, kTextSize);
    m_pTitleLabel->setPosition(m_pContentNode->getContentSize().width / 2, frameSize.height * 0.9f);
    frame->addChild(m_pTitleLabel);

    // The message box takes 80% of the width and 40% of the height, rounded down: a 417 x 346
    // dialog gives 333 x 138. fittingTextSize measures against this box.
    const engine::Size box(std::floor(m_size.width * 0.8f), std::floor(m_size.height * 0.4f));
    m_pContentLabel =
        engine::Label::create("", kFontFile, kTextSize, box, engine::TextHAlignment::Center,
                              engine::TextVAlignment::Center);
    m_pContentLabel->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // Holds only until refreshPosition runs, which setContentText, setTitleText and the end of the
    // enter transition all do.
    m_pContentLabel->setPosition(frameSize.width / 2, frameSize.height / 2 - 55);
    m_pContentLabel->setColor(engine::Color3B{255, 255, 255});
    frame->addChild(m_pContentLabel);

    engine::MenuItemSprite* yes =
        makeButton(kYesPicture, kPositiveButtonTag, m_pPositiveLabel, this);
    const bool single = m_iButtons == kDialogSingleButton;
    // A lone ok button carries the negative tag, so tapping it ends in onNegativeClick. Callers of
    // single-button dialogs have to do their follow-up work there.
    engine::MenuItemSprite* no =
        makeButton(single ? kOkPicture : kNoPicture, kNegativeButtonTag, m_pNegativeLabel, this);
    m_pMenu =
        single ? engine::Menu::createWithItems({no}) : engine::Menu::createWithItems({no, yes});
    m_pMenu->alignItemsHorizontallyWithPadding(kButtonPadding);
    m_pMenu->setPosition(m_size.width / 2, m_size.height * 0.1f);
    frame->addChild(m_pMenu, kMenuZOrder);

    // Nothing beneath the dialog reacts while it is up.
    engine::EventListenerTouchOneByOne* blocker = engine::EventListenerTouchOneByOne::create();
    // Both parts are needed: returning true claims the touch, and swallowing keeps a claimed touch
    // from listeners further down.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*) { return true; };
    blocker->onTouchMoved = [](engine::Touch*) {};
    blocker->onTouchEnded = [](engine::Touch*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        blocker, this);
}

void Dialog::onEnterTransitionDidFinish() {
    engine::LayerColor::onEnterTransitionDidFinish();
    // Goes from 0.3 to full size in one step, without an action.
    m_pContentNode->setScale(kShownScale);
    refreshPosition();
}

void Dialog::setContentText(const char* text) {
    const std::string message = text ? text : "";
    m_pContentLabel->setFontSize(fittingTextSize(message));
    m_pContentLabel->setString(message);
    refreshPosition();
}

// Measures the message with the box's width and a free height, at 40, 38 and so on down to 26, and
// returns the first size whose height fits the box. If none fits, 24 is returned without being
// measured.
float Dialog::fittingTextSize(const std::string& message) const {
    // A message too long for the box at the normal size is set smaller rather than cut off.
    const engine::Size box = m_pContentLabel->getDimensions();
    for (float size = kTextSize; size > kSmallestTextSize; size -= 2.f) {
        engine::RefPtr<engine::Label> probe(
            engine::Label::create(message, kFontFile, size, engine::Size(box.width, 0.f)));
        if (probe->getContentSize().height <= box.height) {
            return size;
        }
    }
    return kSmallestTextSize;
}

void Dialog::setTitleText(const char* text) {
    m_pTitleLabel->setString(text ? text : "");
    refreshPosition();
}

void Dialog::setContentTextColor(const engine::Color3B& color) {
    m_pContentLabel->setColor(color);
}

void Dialog::setPositiveBtnText(const char* text) {
    m_pPositiveLabel->setString(text ? text : "");
}

void Dialog::setNegativeBtnText(const char* text) {
    m_pNegativeLabel->setString(text ? text : "");
}

// A taller title pushes the message down. For 417 x 346 and a title 40 high, the message is
// centred at x = 208.5 + 10 = 218.5 and y = 207.6 - 40 = 167.6.
void Dialog::refreshPosition() {
    m_pContentLabel->setPosition(m_size.width / 2 + 10,
                                 m_size.height * 0.6f - m_pTitleLabel->getContentSize().height);
}

// The disabled menu doubles as the lock: it is switched off on the first tap and not switched on
// again, so a second tap during the closing action returns early.
void Dialog::onClick(engine::Ref* sender) {
    if (!m_pMenu->isEnabled()) {
        return;
    }
    m_pMenu->setEnabled(false);
    // Only the negative tag means no; any other tag, and a null sender, counts as yes.
    const bool positive =
        !(sender && static_cast<engine::Node*>(sender)->getTag() == kNegativeButtonTag);
    // Fade and shrink run together for 0.1 s, then a pause of 0.1 s follows, so the answer comes
    // about 0.2 s after the tap.
    m_pContentNode->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(kLeaveDuration),
                              engine::ScaleTo::create(kLeaveDuration, 0.f)),
        engine::DelayTime::create(kLeaveDuration),
        engine::CallFunc::create([this, positive]() { answer(positive); })));
}

// Skips the closing action and does not look at the menu's lock.
void Dialog::dismiss() {
    answer(false);
}

void Dialog::onBack() {
    answer(true);
}

void Dialog::answer(bool positive) {
    // Copied to locals first, so that nothing is read from the dialog once it has left its parent.
    // The callback is a bare pointer: its owner must outlive the dialog or clear it with
    // setCallback.
    DialogCallback* callback = m_pCallback;
    void* data = m_pUserData;
    const int funcType = static_cast<int>(m_eFuncType);
    // Freed only when the frame is over: this may run inside one of its own actions.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
    if (positive) {
        engine::logDebug("onBack -> %d", funcType);
    } else {
        engine::logDebug("dismiss -> %d", funcType);
    }
    if (!callback) {
        return;
    }
    // Told last, when the dialog is already off the screen, so the callback may open another
    // dialog or leave the scene.
    if (positive) {
        callback->onPositiveClick(data);
    } else {
        callback->onNegativeClick(data);
    }
}
