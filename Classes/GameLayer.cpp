#include "Classes/GameLayer.h"

#include <limits>
#include <utility>

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/ChooseLayer.h"
#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/GameData.h"
#include "Classes/SceneManager.h"
#include "Classes/StepLayer.h"
#include "Classes/SwallowEventLayer.h"
#include "Classes/ads/AdsManager.h"
#include "Classes/recipes/Recipes.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace {
// The two buttons and the dialog share the UI layer, where the dialog has to lie above both; the
// background value counts in a layer of its own.
constexpr int kBackgroundZOrder = 1;
constexpr int kMusicZOrder = 2;
constexpr int kNextZOrder = 100;
constexpr int kDialogZOrder = 9999;
// Above everything a step holds, so that it is asked for touches before the step's own tools.
constexpr int kRetiredCoverZOrder = std::numeric_limits<int>::max();
// Lets retireStep recognise a step that already has its cover.
constexpr int kRetiredCoverTag = 0x5EA1;
}  // namespace

GameLayer* GameLayer::create() {
    return createLayer<GameLayer>();
}

bool GameLayer::initUI() {
    AdapterScreen* adapter = AdapterScreen::getInstance();
    m_pBackground = engine::Sprite::create(kBackgroundPicture);
    if (!m_pBackground) {
        engine::logError("GameLayer: background %s could not be made", kBackgroundPicture);
        return false;
    }
    adapter->setExactPosition(m_pBackground, 480.f, 320.f, engine::Point(0.5f, 0.5f), kBorderNone,
                              kBorderNone);
    addToBackGroundLayer(m_pBackground, kBackgroundZOrder);

    const char* musicPicture =
        AudioHelp::getInstance()->getSoundVolume() > 0.f ? kMusicOnPicture : kMusicOffPicture;
    m_pMusicBtn = ToolSprite::create(musicPicture, nullptr);
    m_pNextBtn = ToolSprite::create(kNextPicture, nullptr);
    if (!m_pMusicBtn || !m_pNextBtn) {
        engine::logError("GameLayer: a button picture could not be made");
        return false;
    }
    adapter->setExactPosition(m_pMusicBtn, 10.f, 10.f, engine::Point(0.f, 1.f), kBorderLeft,
                              kBorderTop);
    m_pMusicBtn->setDelegate(this);
    m_pMusicBtn->setTag(kMusicTag);
    m_pMusicBtn->setScaleBtn(true);
    addToUILayer(m_pMusicBtn, kMusicZOrder);

    adapter->setExactPosition(m_pNextBtn, 10.f, 90.f, engine::Point(1.f, 0.f), kBorderRight,
                              kBorderBottom);
    setNextButtonEnable(false);
    m_pNextBtn->setDelegate(this);
    m_pNextBtn->setScaleBtn(true);
    m_pNextBtn->setTag(kNextTag);
    addToUILayer(m_pNextBtn, kNextZOrder);

    doFirstStep(ChooseLayer::create(this));
    return true;
}

void GameLayer::doFirstStep(StepLayer* step) {
    m_pCurrentStep = step;
    if (step) {
        addToContentLayer(step, kStepZOrder);
    } else {
        engine::logError("GameLayer::doFirstStep: no first step");
    }
}

void GameLayer::doNextStep(StepLayer* step) {
    // A step that could not be built is never offered: the button stays as it was.
    if (!step) {
        engine::logError("GameLayer::doNextStep: no step to show next");
        return;
    }
    // A second call before the press replaces the step stored by the first.
    m_pPreparedStep = step;
    // Once the decoration stage has been handed over, next shows it whatever comes after.
    if (m_eFlowState == FlowState::kStepWorking) {
        m_eFlowState = FlowState::kStepPrepared;
    }
    setNextButtonEnable(true);
}

void GameLayer::OperateEndToDecoration(DecorationLayer* deco) {
    if (!deco) {
        engine::logError("GameLayer::OperateEndToDecoration: no decoration stage to show next");
        return;
    }
    m_pDecoration = deco;
    // A step prepared earlier is dropped, since the decoration stage takes its place.
    m_pPreparedStep = nullptr;
    // While the decoration is on screen the state is kept, so that the next press still leads to
    // the eating scene.
    if (m_eFlowState != FlowState::kDecorationShowing) {
        m_eFlowState = FlowState::kDecorationPrepared;
    }
    setNextButtonEnable(true);
}

void GameLayer::setDecorationShowing(bool showing) {
    if (showing) {
        m_eFlowState = FlowState::kDecorationShowing;
    } else if (m_eFlowState == FlowState::kDecorationShowing) {
        // A stage without a parent has to be added again, so Next may show it; one that still has
        // a parent is already in place and leaves nothing to show. Without any stage the result is
        // kDecorationAdded as well.
        m_eFlowState = m_pDecoration && !m_pDecoration->getParent() ? FlowState::kDecorationPrepared
                                                                    : FlowState::kDecorationAdded;
    }
}

void GameLayer::setNextButtonEnable(bool on) {
    if (!m_pNextBtn) {
        return;
    }
    m_pNextBtn->setVisible(on);
    // The argument is the reverse of `on`: true stops the button from taking touches, in step with
    // its being hidden.
    m_pNextBtn->cancelEvent(!on);
}

void GameLayer::changeBackGround(std::string path) {
    if (m_pBackground) {
        m_pBackground->setTexture(path);
    }
}

// Gives nullptr for a missing path, an unreadable picture, a failed recolouring or a failed
// texture, so callers must test the result.
engine::Texture* GameLayer::getHSBTexture(const char* path, int hue, int saturation,
                                          int brightness) {
    if (!path) {
        engine::logError("GameLayer::getHSBTexture: no picture named");
        return nullptr;
    }
    engine::Image* image = engine::Image::createWithFile(path);
    if (!image) {
        return nullptr;
    }
    engine::Image* tinted = m_colorSpace.imageWithHSB(image, hue, saturation, brightness);
    if (!tinted) {
        engine::logError("GameLayer::getHSBTexture: %s could not be recoloured", path);
        return nullptr;
    }
    // Both images are autoreleased and go with the frame; the texture keeps its own pixels.
    return engine::Texture::createWithImage(tinted);
}

void GameLayer::onEnter() {
    BaseLayer::onEnter();
    AdsManager::getInstance()->showAds(ADS_TYPE_BANNER);
    // A dialog left open when the layer went off screen is taken down on return. The flag has to
    // be cleared even if the dialog is already gone, or onKeyReleased would ignore the back key
    // from then on.
    if (m_bDialogShowing) {
        if (m_pBackDialog && m_pBackDialog->getParent()) {
            m_pBackDialog->removeFromParentAndCleanup(true);
        }
        m_pBackDialog = nullptr;
        m_bDialogShowing = false;
    }
    // The sound may have been switched on another screen meanwhile.
    showMusicState();
}

void GameLayer::showMusicState() {
    if (m_pMusicBtn) {
        m_pMusicBtn->setTexture(
            AudioHelp::getInstance()->getSoundVolume() > 0.f ? kMusicOnPicture : kMusicOffPicture);
    }
}

void GameLayer::onTouchUp(ToolSprite* sprite, engine::Touch* /*touch*/) {
    if (!sprite) {
        return;
    }
    switch (sprite->getTag()) {
        case kNextTag:
            onNextPressed();
            break;
        case kMusicTag:
            onMusicPressed();
            break;
        default:
            break;
    }
}

void GameLayer::onNextPressed() {
    setNextButtonEnable(false);
    // The finished step stays on screen unless there is something to show in its place.
    if (m_eFlowState == FlowState::kStepWorking || m_eFlowState == FlowState::kDecorationAdded) {
        engine::logError("GameLayer: next pressed with nothing to show");
        return;
    }
    AudioHelp::getInstance()->playEffect("next.mp3");
    if (m_pCurrentStep) {
        retireStep(m_pCurrentStep);
        // The pictures the finished step showed and let go of are not needed again.
        engine::Director::getInstance()->purgeUnusedTexturesAfterFrame();
    }
    switch (m_eFlowState) {
        case FlowState::kDecorationShowing:
            // A tool sprite reports every finger lifted off it: the stage is showing no more
            // until it enters again on the way back, so a second finger opens no second
            // eating scene.
            setDecorationShowing(false);
            SceneManager::getInstance()->enterEatScene();
            break;
        case FlowState::kDecorationPrepared:
            m_eFlowState = FlowState::kDecorationAdded;
            addToContentLayer(m_pDecoration.get(), kStepZOrder);
            break;
        case FlowState::kStepPrepared: {
            // The content sub-layer holds it from now on.
            engine::RefPtr<StepLayer> next = std::move(m_pPreparedStep);
            m_eFlowState = FlowState::kStepWorking;
            m_pCurrentStep = next.get();
            addToContentLayer(m_pCurrentStep, kStepZOrder);
            break;
        }
        default:
            break;
    }
}

// The step is hidden and silenced but remains a child of the content layer.
void GameLayer::retireStep(StepLayer* step) {
    step->setVisible(false);
    // Its timed work is over: nothing it scheduled runs behind the steps that follow.
    step->stopTimers();
    // A tool sprite tests only its own visibility; the cover takes every touch that the layers
    // in front of the finished step leave, so none reaches its tools.
    if (!step->getChildByTag(kRetiredCoverTag)) {
        // Without a cover the step is still hidden and its timers stopped, so a failure here does
        // not hold up the change.
        SwallowEventLayer* cover = SwallowEventLayer::create();
        if (cover) {
            step->addChild(cover, kRetiredCoverZOrder, kRetiredCoverTag);
        }
    }
}

void GameLayer::onMusicPressed() {
    // The picture follows the value toggleSound returns: true shows the on picture.
    m_pMusicBtn->setTexture(AudioHelp::getInstance()->toggleSound() ? kMusicOnPicture
                                                                    : kMusicOffPicture);
}

std::string GameLayer::backDialogMessage(int projectType) {
    const Recipe* recipe = recipes::find(projectType);
    return recipe ? recipe->startOverQuestion(false)
                  : "Do you want to start over with a new Yumbelle?";
}

void GameLayer::onKeyReleased(int keyCode) {
    if (keyCode != engine::kKeyCodeBack || m_bDialogShowing) {
        return;
    }
    Dialog* dialog = Dialog::createForScreen(backDialogMessage(g_iProjectType).c_str(),
                                             reinterpret_cast<void*>(kBackDialogCode), this);
    if (!dialog) {
        engine::logError("GameLayer: the start-over dialog could not be built");
        return;
    }
    m_bDialogShowing = true;
    addToUILayer(dialog, kDialogZOrder);
    m_pBackDialog = dialog;
}

void GameLayer::onNegativeClick(void* /*data*/) {
    // Forgetting the dialog and clearing the flag lets the next back press build a new one.
    m_pBackDialog = nullptr;
    m_bDialogShowing = false;
}

void GameLayer::onPositiveClick(void* /*data*/) {
    // m_bDialogShowing stays true, so back presses are ignored while the scene is being left;
    // should the layer come back, onEnter clears it.
    m_pBackDialog = nullptr;
    SceneManager::getInstance()->popToRootScene();
}
