/*
 * Sets up the home screen and answers its buttons and the back key. initUI() places the background
 * and three buttons that name this layer as their delegate, so a lifted finger comes back to
 * onTouchUp(), which tells them apart by tag. onEnter() then chooses between the news blast, an ad
 * wait or neither, from a process-wide flag and a stored setting. The back key opens the exit
 * question, whose answer arrives in one of the two click handlers.
 */
#include "Classes/HomeLayer.h"

#include "Classes/AdLoadingLayer.h"
#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/SceneManager.h"
#include "Classes/ads/AdsManager.h"
#include "Classes/platform/DeviceServices.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/app/Director.h"
#include "engine/app/Settings.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr const char* kBackgroundPicture = "images/start_1136.jpg";
constexpr const char* kPlayPicture = "images/ui/btn_play.png";
constexpr const char* kFavPicture = "images/ui/btn_2.png";
constexpr const char* kMorePicture = "images/ui/btn_8.png";
constexpr int kBackgroundZOrder = 1;
constexpr int kDialogZOrder = 9999;
constexpr int kEntryWaitZOrder = 1000;
constexpr int kPlayWaitZOrder = 0;
constexpr float kPulseSeconds = 1.f;
constexpr float kPulseScale = 1.2f;
}  // namespace

bool HomeLayer::s_bFirstHome = true;

void HomeLayer::resetClassState() {
    s_bFirstHome = true;
}

HomeLayer* HomeLayer::create() {
    return createLayer<HomeLayer>();
}

bool HomeLayer::initUI() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    if (!background) {
        engine::logError("HomeLayer: background %s could not be made", kBackgroundPicture);
        return false;
    }
    adapter->setExactPosition(background, 480.f, 320.f, engine::Point(0.5f, 0.5f), kBorderNone,
                              kBorderNone);
    addToBackGroundLayer(background, kBackgroundZOrder);

    m_pPlayBtn = addButton(kPlayPicture, kPlayTag, 494.5f, 284.f);
    m_pFavBtn = addButton(kFavPicture, kFavTag, 644.5f, 60.5f);
    m_pMoreBtn = addButton(kMorePicture, kMoreTag, 344.5f, 60.5f);
    // Checked once for all three: a button that was made is already a child of the UI sub-layer
    // when this returns false.
    if (!m_pPlayBtn || !m_pFavBtn || !m_pMoreBtn) {
        return false;
    }
    m_pFavBtn->setScaleBtn(true);
    m_pMoreBtn->setScaleBtn(true);

    // ScaleBy is relative, so its reverse undoes it: one second up to 1.2 times the size, one
    // second back, and the repeats do not drift.
    engine::ScaleBy* grow = engine::ScaleBy::create(kPulseSeconds, kPulseScale);
    m_pPlayBtn->runAction(
        engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse())));

    AudioHelp::getInstance()->playBackgroundMusic("background.mp3");
    return true;
}

ToolSprite* HomeLayer::addButton(const char* picture, int tag, float x, float y) {
    ToolSprite* button = ToolSprite::create(picture, nullptr);
    if (!button) {
        engine::logError("HomeLayer: button %s could not be made", picture);
        return nullptr;
    }
    button->setTag(tag);
    AdapterScreen::getInstance()->setExactPosition(button, x, y, engine::Point(0.5f, 0.5f),
                                                   kBorderNone, kBorderNone);
    // Without the delegate no touch reaches onTouchUp(); the tag set above is what it switches on.
    button->setDelegate(this);
    addToUILayer(button, 0);
    return button;
}

void HomeLayer::onEnter() {
    BaseLayer::onEnter();
    AdsManager::getInstance()->removeAds(ADS_TYPE_BANNER);
    // The pointers are still null if initUI() stopped at the background. Clearing the cancelled
    // state here is what lets the favourites button answer again after onTouchUp() has blocked it.
    if (m_pFavBtn && m_pMoreBtn) {
        m_pFavBtn->cancelEvent(false);
        m_pMoreBtn->cancelEvent(false);
    }
    // The first entry in the process returns before kFavKey is read, so a true value left in the
    // settings stays there for the next entry.
    if (s_bFirstHome) {
        s_bFirstHome = false;
        DeviceServices().showNewsBlast(kNewsBlastModeDefault);
        return;
    }
    engine::Settings* settings = engine::Settings::getInstance();
    // A missing key counts as false and leads to the ad wait. A true value skips the wait for one
    // entry only, because the other branch writes it back to false and flushes it.
    if (!settings->getBoolForKey(kFavKey, false)) {
        AdLoadingLayerBase::showLoading<AdLoadingLayer>(true, nullptr, kEntryWaitZOrder);
    } else {
        settings->setBoolForKey(kFavKey, false);
        settings->flush();
    }
}

void HomeLayer::onTouchUp(ToolSprite* sprite, engine::Touch*) {
    switch (sprite->getTag()) {
        case kPlayTag:
            AudioHelp::getInstance()->playEffect("start.mp3");
            AdLoadingLayerBase::showLoading<AdLoadingLayer>(true, nullptr, kPlayWaitZOrder);
            // The scene change is left to this callback instead of being made here, so the tap
            // itself only starts the wait. The lambda captures nothing and so does not depend on
            // this layer staying alive.
            AdLoadingLayerBase::loadingDoneCallback = []() {
                SceneManager::getInstance()->enterGameScene();
            };
            break;
        case kFavTag:
            // A tool sprite reports every finger lifted off it: the first opens the gallery, and
            // the button answers again when the home screen shows again (a second gallery
            // under the first would still list what was deleted in the first).
            if (sprite->isEventCancelled()) {
                return;
            }
            sprite->cancelEvent(true);
            SceneManager::getInstance()->enterFavScene();
            break;
        case kMoreTag:
            DeviceServices().showMoreGame();
            break;
        default:
            break;
    }
}

void HomeLayer::onKeyReleased(int keyCode) {
    // While the question is up, further back presses are ignored, so two dialogs cannot stack.
    // Only onNegativeClick() lifts this block.
    if (keyCode != engine::kKeyCodeBack || m_bExitDialogShowing) {
        return;
    }
    // Marked as showing only once it shows: a question that could not be made must leave the
    // back key working.
    Dialog* dialog = makeExitDialog();
    if (!dialog) {
        engine::logError("HomeLayer: the exit question could not be made");
        return;
    }
    addToUILayer(dialog, kDialogZOrder);
    m_bExitDialogShowing = true;
}

Dialog* HomeLayer::makeExitDialog() {
    // The code travels as a number inside the pointer and must not be dereferenced; both click
    // handlers here ignore their argument.
    return Dialog::createForScreen(kExitMessage, reinterpret_cast<void*>(kExitDialogCode), this);
}

void HomeLayer::onNegativeClick(void*) {
    m_bExitDialogShowing = false;
}

void HomeLayer::onPositiveClick(void*) {
    // The showing flag stays set on this path, so the back key does not open a second question
    // while the game ends.
    engine::Director::getInstance()->end();
}
