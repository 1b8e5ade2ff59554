/*
 * Stacks a centred picture with three dot sprites as its children and lets a repeating callback
 * switch the dots on one by one from a running count. init builds the sprites before it starts the
 * callback, so updateAnim can use the dots unchecked. Entering and leaving the stage only switch
 * the banner.
 */
#include "Classes/AdLoadingLayer.h"

#include "Classes/ads/AdsManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr const char* kPicturePath = "loading/loading_wobz1136x768.png";
constexpr const char* kDotPath = "loading/POINT.png";
constexpr int kPictureZOrder = 1000;
constexpr float kDotInterval = 0.5f;
const engine::Point kDotPositions[AdLoadingLayer::kDotCount] = {
    {634.f, 274.f}, {646.f, 274.f}, {658.f, 274.f}};
}  // namespace

AdLoadingLayer* AdLoadingLayer::create() {
    return engine::createAutoreleased<AdLoadingLayer>();
}

bool AdLoadingLayer::init() {
    if (!AdLoadingLayerBase::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* picture = engine::Sprite::create(kPicturePath);
    if (!picture) {
        engine::logError("AdLoadingLayer: cannot load %s", kPicturePath);
        return false;
    }
    picture->setAnchorPoint(engine::Point(0.5f, 0.5f));
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture, kPictureZOrder);

    for (int i = 0; i < kDotCount; ++i) {
        engine::Sprite* dot = engine::Sprite::create(kDotPath);
        if (!dot) {
            engine::logError("AdLoadingLayer: cannot load %s", kDotPath);
            return false;
        }
        dot->setPosition(kDotPositions[i]);
        dot->setVisible(false);
        picture->addChild(dot);
        // This reference is the array's own, on top of the one the picture holds as parent, and
        // the destructor gives it back.
        dot->retain();
        m_pDots[i] = dot;
    }

    m_iDotCount = 1;
    schedule([this](float dt) { updateAnim(dt); }, "updateAnim", kDotInterval);
    return true;
}

AdLoadingLayer::~AdLoadingLayer() {
    // After an init that failed part way the remaining slots are still null and are skipped.
    for (engine::Sprite*& dot : m_pDots) {
        if (dot) {
            dot->release();
            dot = nullptr;
        }
    }
}

void AdLoadingLayer::onEnter() {
    AdsManager::getInstance()->setVisiable(ADS_TYPE_BANNER, false);
    AdLoadingLayerBase::onEnter();
}

void AdLoadingLayer::onExit() {
    AdsManager::getInstance()->setVisiable(ADS_TYPE_BANNER, true);
    AdLoadingLayerBase::onExit();
}

void AdLoadingLayer::updateAnim(float) {
    for (int i = 0; i < kDotCount; ++i) {
        m_pDots[i]->setVisible(i < m_iDotCount);
    }
    // The remainder by 4 lets the count reach 3, with all dots lit, before (3 + 1) % 4 brings it
    // to 0 and hides them.
    m_iDotCount = (m_iDotCount + 1) % (kDotCount + 1);
}
