#include "Classes/ChooseLayer.h"

#include "Classes/AdapterScreen.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/GameLayer.h"
#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kCakePopX = 245.f;
constexpr float kIceCreamX = 715.f;
constexpr float kChoiceY = 320.f;
constexpr int kChoiceZOrder = 0;
const engine::Point kMarkPosition(320.f, 115.f);
const engine::Point kLayoutCentre(480.f, 320.f);
}  // namespace

ChooseLayer* ChooseLayer::create(GameLayer* gameLayer) {
    return createLayer<ChooseLayer>(gameLayer);
}

bool ChooseLayer::initUI() {
    m_pCakePop = addChoice(kCakePopPicture, kCakePopTag, kCakePopX, m_pCakePopMark);
    m_pIceCream = addChoice(kIceCreamPicture, kIceCreamTag, kIceCreamX, m_pIceCreamMark);
    return m_pCakePop && m_pIceCream;
}

ToolSprite* ChooseLayer::addChoice(const char* picture, int tag, float x, engine::Sprite*& mark) {
    ToolSprite* choice = ToolSprite::create(picture, nullptr);
    mark = engine::Sprite::create(kMarkPicture);
    if (!choice || !mark) {
        engine::logError("ChooseLayer: %s or %s could not be loaded", picture, kMarkPicture);
        mark = nullptr;
        return nullptr;
    }
    AdapterScreen::getInstance()->setExactPosition(choice, x, kChoiceY, engine::Point(0.5f, 0.5f),
                                                   kBorderNone, kBorderNone);
    choice->setDelegate(this);
    choice->setTag(tag);
    addToContentLayer(choice, kChoiceZOrder);
    choice->setScale(kChoiceScale);

    mark->setPosition(kMarkPosition);
    mark->setTag(kMarkTag);
    choice->addChild(mark);
    mark->setVisible(false);
    return choice;
}

void ChooseLayer::onTouchUp(ToolSprite* sprite, engine::Touch* /*touch*/) {
    // A second finger lifted after the choice still reports its release: only the first counts.
    if (!sprite || m_pCakePop->isEventCancelled()) {
        return;
    }
    m_pCakePop->cancelEvent(true);
    m_pIceCream->cancelEvent(true);
    const float halfWidth = m_visibleSize.width / 2.f;
    switch (sprite->getTag()) {
        case kCakePopTag:
            m_pCakePopMark->setVisible(true);
            handOver(m_pCakePop, m_pIceCream, halfWidth);
            break;
        case kIceCreamTag:
            m_pIceCreamMark->setVisible(true);
            handOver(m_pIceCream, m_pCakePop, -halfWidth);
            break;
        default:
            break;
    }
}

void ChooseLayer::handOver(ToolSprite* chosen, ToolSprite* other, float dx) {
    const engine::Point centre = AdapterScreen::getInstance()->getExactPostion(kLayoutCentre);
    const int tag = chosen->getTag();
    auto centreChosen = [this, chosen, centre, tag]() {
        chosen->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(kCentringSeconds, centre),
                                  engine::ScaleTo::create(kCentringSeconds, 1.f)),
            engine::CallFunc::create([this, tag]() { startFirstStep(tag); })));
    };
    other->runAction(
        engine::Sequence::create(engine::MoveBy::create(kSlideOutSeconds, engine::Point(dx, 0.f)),
                                 engine::CallFunc::create(centreChosen)));
}

void ChooseLayer::startFirstStep(int tag) {
    if (tag == kCakePopTag) {
        handOverNext(CakePopStep01::create(m_pGameLayer));
    } else {
        handOverNext(IceCreamStep01::create(m_pGameLayer));
    }
}
