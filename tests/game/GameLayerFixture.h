// A cooking scene running on the harness (the step fixture's ground), plus a step double that
// hosts one tool and the recipe choice and start-over question at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/ChooseLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/StepLayer.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "support/StepFixture.h"

// A step with one tool sprite at a design point; it counts the presses on its tool and notes,
// when it enters the stage, whether the step before it was already hidden.
class ProbeStep : public StepLayer, public ToolSpriteDelegate {
public:
    static ProbeStep* create(GameLayer* gameLayer, const engine::Point& toolAt,
                             StepLayer* previous = nullptr) {
        return createLayer<ProbeStep>(gameLayer, toolAt, previous);
    }

    bool initUI() override {
        m_pTool = ToolSprite::create("images/ui/9.png", nullptr);
        if (!m_pTool) {
            return false;
        }
        m_pTool->setPosition(m_toolAt);
        m_pTool->setDelegate(this);
        addToContentLayer(m_pTool, 0);
        return true;
    }
    void onEnter() override {
        StepLayer::onEnter();
        m_bPreviousHiddenOnEnter = m_pPrevious && !m_pPrevious->isVisible();
    }
    void onTouchDown(ToolSprite*, engine::Touch*) override { ++m_iDowns; }

    ToolSprite* m_pTool = nullptr;
    StepLayer* m_pPrevious = nullptr;
    int m_iDowns = 0;
    bool m_bPreviousHiddenOnEnter = false;

private:
    friend class BaseLayer;
    ProbeStep(GameLayer* gameLayer, const engine::Point& toolAt, StepLayer* previous)
        : StepLayer(gameLayer), m_pPrevious(previous), m_toolAt(toolAt) {}

    engine::Point m_toolAt;
};

class GameLayerFixture : public StepFixture {
protected:
    explicit GameLayerFixture(const engine::Size& frame = engine::Size(960.f, 640.f))
        : StepFixture(frame) {}

    ChooseLayer* choice() const { return dynamic_cast<ChooseLayer*>(game()->getCurrentStep()); }

    // Taps a choice and lets the slide-out and the centring run out.
    void choose(int tag) {
        ChooseLayer* layer = choice();
        ASSERT_NE(layer, nullptr);
        tapNode(layer->getChoice(tag));
        m_harness.advance(ChooseLayer::kSlideOutSeconds + ChooseLayer::kCentringSeconds + 0.05f);
    }

    std::string backDialogText() const {
        Dialog* dialog = game()->getBackDialog();
        return dialog ? dialog->getContentLabel()->getString() : std::string();
    }

    void answerBackDialog(int buttonTag) {
        Dialog* dialog = game()->getBackDialog();
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->getMenu()->getChildByTag(buttonTag));
        m_harness.advance(0.3f);
    }
};
