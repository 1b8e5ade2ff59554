// A cooking scene running on the harness with the scripted ad back end, fresh audio settings,
// no treat finished yet and the home screen and ad wait as at program start, plus a step double
// that hosts one tool.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AdLoadingLayerBase.h"
#include "AdsManager.h"
#include "AudioHelp.h"
#include "ChooseLayer.h"
#include "Dialog.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "HomeLayer.h"
#include "ScriptedAdsBackend.h"
#include "StepLayer.h"
#include "ToolSprite.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "support/GameHarness.h"

// A step with one tool sprite at a design point; it counts the presses on its tool and notes,
// when it enters the stage, whether the step before it was already hidden.
class ProbeStep : public StepLayer, public ToolSpriteDelegate {
public:
    static ProbeStep* create(GameLayer* gameLayer, const engine::Point& toolAt,
                             StepLayer* previous = nullptr) {
        auto* step = new ProbeStep(gameLayer);
        if (!step->init()) {
            delete step;
            return nullptr;
        }
        step->autorelease();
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

class GameLayerFixture : public ::testing::Test {
protected:
    explicit GameLayerFixture(const engine::Size& frame = engine::Size(960.f, 640.f))
        : m_harness(frame) {}

    void SetUp() override {
        AdsManager::getInstance()->setBackend(&m_ads);
        AudioHelp::getInstance()->reset();
        AudioHelp::getInstance()->setAudioVolumeMode(true);
        g_iProjectType = kProjectNone;
        AdLoadingLayerBase::resetClassState();
        HomeLayer::s_bFirstHome = true;
    }

    // Everything a trip home may have changed goes back to its state at program start.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        AdLoadingLayerBase::resetClassState();
        HomeLayer::s_bFirstHome = true;
        AdsManager::getInstance()->setBackend(nullptr);
        AudioHelp::getInstance()->setAudioVolumeMode(false);
        AudioHelp::getInstance()->reset();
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

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    GameLayer* game() const {
        engine::Scene* scene = running();
        if (!scene) {
            return nullptr;
        }
        for (engine::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<GameLayer*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    ChooseLayer* choice() const { return dynamic_cast<ChooseLayer*>(game()->getCurrentStep()); }

    void tapNode(engine::Node* node) {
        const engine::Rect box = node->getWorldBoundingBox();
        m_harness.tap(engine::Point(box.getMidX(), box.getMidY()));
    }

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

    static bool shows(engine::Sprite* sprite, const std::string& path) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance()->getTextureForKey(path);
    }

    int adCalls(const std::string& call) const {
        int count = 0;
        for (const std::string& c : m_ads.getCalls()) {
            count += c == call;
        }
        return count;
    }

    ScriptedAdsBackend m_ads;
    GameHarness m_harness;
};
