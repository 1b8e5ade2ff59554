// A cooking scene running on the harness with the scripted ad back end, fresh audio settings,
// no treat finished yet and the home screen and ad wait as at program start, plus a step double
// that hosts one tool.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ChooseLayer.h"
#include "Dialog.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "StepLayer.h"
#include "ToolSprite.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "support/GameFlowFixture.h"

// A step with one tool sprite at a design point; it counts the presses on its tool and notes,
// when it enters the stage, whether the step before it was already hidden.
class ProbeStep : public StepLayer, public ToolSpriteDelegate {
public:
    static ProbeStep* create(GameLayer* gameLayer, const engine::Point& toolAt,
                             StepLayer* previous = nullptr) {
        auto* step = new ProbeStep(gameLayer);
        if (!engine::autoreleaseIf(step, step->init())) {
            return nullptr;
        }
        step->m_pPrevious = previous;
        step->m_pTool = ToolSprite::create("images/ui/9.png", nullptr);
        step->m_pTool->setPosition(toolAt);
        step->m_pTool->setDelegate(step);
        step->addToContentLayer(step->m_pTool, 0);
        return step;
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
    explicit ProbeStep(GameLayer* gameLayer) : StepLayer(gameLayer) {}
};

class GameLayerFixture : public GameFlowFixture {
protected:
    explicit GameLayerFixture(const engine::Size& frame = engine::Size(960.f, 640.f))
        : GameFlowFixture(frame) {}

    void SetUp() override {
        GameFlowFixture::SetUp();
        AudioHelp::getInstance()->setAudioVolumeMode(true);
        g_iProjectType = kProjectNone;
    }

    // Everything a trip home may have changed goes back to its state at program start.
    void TearDown() override {
        GameFlowFixture::TearDown();
        g_iProjectType = kProjectNone;
    }

    // A new cooking scene as the only scene.
    GameLayer* startGame() {
        engine::Director::getInstance()->reset();
        GameScene* scene = GameScene::create();
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->runWithScene(scene);
        m_harness.step();
        return game();
    }

    GameLayer* game() const { return layerOf<GameLayer>(); }

    ChooseLayer* choice() const { return dynamic_cast<ChooseLayer*>(game()->getCurrentStep()); }

    void pressNext() { tapNode(game()->getNextBtn()); }

    // Taps a choice and lets the slide-out and the centring run out.
    void choose(int tag) {
        ChooseLayer* layer = choice();
        ASSERT_NE(layer, nullptr);
        tapNode(tag == ChooseLayer::kCakePopTag ? layer->getCakePopChoice()
                                                : layer->getIceCreamChoice());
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
