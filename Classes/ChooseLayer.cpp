/*
 * Lays out one card per recipe and turns the first accepted tap into a chain of animations that
 * ends with the recipe's first step. addChoice stores recipe, card and mark under the index it
 * also sets as the card's tag, which onTouchUp uses to find the entry again. After the tap the
 * cards are locked, the mark is shown, the other cards slide out, the chosen one is centred, and
 * only then is the step made and handed on.
 */
#include "Classes/ChooseLayer.h"

#include "Classes/AdapterScreen.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/recipes/Recipes.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {
// The cards share the layout's width between these margins.
constexpr float kChoiceMargin = 10.f;
constexpr float kLayoutWidth = 960.f;
constexpr float kChoiceY = 320.f;
constexpr int kChoiceZOrder = 0;
const engine::Point kMarkPosition(320.f, 115.f);
const engine::Point kLayoutCentre(480.f, 320.f);
}  // namespace

ChooseLayer* ChooseLayer::create(StepHost* host) {
    return createLayer<ChooseLayer>(host);
}

float ChooseLayer::choiceX(int index, int count) {
    // Each card sits in the middle of an equal share. With two cards a share is (960 - 20) / 2 =
    // 470, which puts them at 245 and 715.
    const float share = (kLayoutWidth - 2.f * kChoiceMargin) / static_cast<float>(count);
    return kChoiceMargin + (static_cast<float>(index) + 0.5f) * share;
}

bool ChooseLayer::initUI() {
    const std::vector<const Recipe*>& book = recipes::all();
    const int count = static_cast<int>(book.size());
    if (count == 0) {
        engine::logError("ChooseLayer: no recipe to choose");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!addChoice(book[i], i, count)) {
            return false;
        }
    }
    return true;
}

bool ChooseLayer::addChoice(const Recipe* recipe, int index, int count) {
    ToolSprite* card = ToolSprite::create(recipe->choicePicture, nullptr);
    engine::Sprite* mark = engine::Sprite::create(kMarkPicture);
    if (!card || !mark) {
        engine::logError("ChooseLayer: no card for %s", recipe->name);
        return false;
    }
    place(card, choiceX(index, count), kChoiceY);
    card->setDelegate(this);
    card->setTag(index);
    addToContentLayer(card, kChoiceZOrder);
    // Up to two cards keep 0.8; three get 0.8 * 2 / 3, about 0.53.
    card->setScale(count > 2 ? kChoiceScale * 2.f / static_cast<float>(count) : kChoiceScale);

    mark->setPosition(kMarkPosition);
    mark->setTag(kMarkTag);
    card->addChild(mark);
    mark->setVisible(false);
    m_choices.push_back({recipe, card, mark});
    return true;
}

ToolSprite* ChooseLayer::getChoice(int index) const {
    return index >= 0 && index < getChoiceCount() ? m_choices[index].card : nullptr;
}

engine::Sprite* ChooseLayer::getMark(int index) const {
    return index >= 0 && index < getChoiceCount() ? m_choices[index].mark : nullptr;
}

void ChooseLayer::onTouchUp(ToolSprite* sprite, engine::Touch* /*touch*/) {
    // A null sprite becomes index -1, for which getChoice answers null, so one check covers it and
    // unknown tags.
    const int chosen = sprite ? sprite->getTag() : -1;
    // A second finger lifted after the choice still reports its release: only the first counts.
    if (!getChoice(chosen) || sprite != getChoice(chosen) || sprite->isEventCancelled()) {
        return;
    }
    for (const Choice& choice : m_choices) {
        choice.card->cancelEvent(true);
    }
    m_choices[chosen].mark->setVisible(true);
    handOver(chosen);
}

void ChooseLayer::handOver(int chosen) {
    ToolSprite* card = m_choices[chosen].card;
    const Recipe* recipe = m_choices[chosen].recipe;
    const engine::Point centre = layoutPoint(kLayoutCentre.x, kLayoutCentre.y);
    // Captures by value, since it runs from an action after handOver has returned.
    auto centreChosen = [this, card, centre, recipe]() {
        card->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(kCentringSeconds, centre),
                                  engine::ScaleTo::create(kCentringSeconds, 1.f)),
            engine::CallFunc::create(
                [this, recipe]() { handOverNext(recipe->firstStep(m_pHost)); })));
    };
    // The others leave by half the screen, away from the chosen card; the first to go leads on.
    const float halfWidth = m_visibleSize.width / 2.f;
    // Just one sliding card carries the follow-up; on each of them it would centre the card and
    // hand the step over several times.
    bool led = false;
    for (int i = 0; i < getChoiceCount(); ++i) {
        if (i == chosen) {
            continue;
        }
        // With the middle of three cards chosen, card 0 goes left and card 2 goes right.
        engine::ActionInterval* slide = engine::MoveBy::create(
            kSlideOutSeconds, engine::Point(i < chosen ? -halfWidth : halfWidth, 0.f));
        if (led) {
            m_choices[i].card->runAction(slide);
        } else {
            m_choices[i].card->runAction(
                engine::Sequence::create(slide, engine::CallFunc::create(centreChosen)));
            led = true;
        }
    }
    // A book with one recipe has no card to slide, so the layer itself waits the same time and
    // then leads on.
    if (!led) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kSlideOutSeconds),
                                           engine::CallFunc::create(centreChosen)));
    }
}
