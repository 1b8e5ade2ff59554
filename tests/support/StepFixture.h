// The ground of a test of one cooking step or of the decoration stage: a cooking scene running on
// the harness (GameFlowFixture's ground, effects on, no treat finished yet), the step shown the
// way the player gets it (handed to the game layer and next pressed), fixed frames, and touch
// input at design points of the screen or of the 960 x 640 layout.
//
//     class CakePopStep02Test : public StepFixture {};
//     TEST_F(CakePopStep02Test, Something) {
//         CakePopStep02* step = showStep(CakePopStep02::create(startGame(), 3));
//         wait(1.2f);
//         drag(centreOf(findByTag(step, kSpoonTag)), layout(480.f, 300.f));
//     }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/DecorationLayer.h"
#include "Classes/GameData.h"
#include "Classes/GameLayer.h"
#include "Classes/GameScene.h"
#include "Classes/StepLayer.h"
#include "Classes/recipes/Recipes.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "support/GameFlowFixture.h"

// The cards of the recipe choice, in the book's order.
constexpr int kCakePopCard = 0;
constexpr int kIceCreamCard = 1;

class StepFixture : public GameFlowFixture {
protected:
    explicit StepFixture(const engine::Size& frame = engine::Size(960.f, 640.f))
        : GameFlowFixture(frame) {}

    void SetUp() override {
        GameFlowFixture::SetUp();
        AudioHelp::getInstance()->setAudioVolumeMode(true);
    }

    // A new cooking scene as the only scene, one frame run: the recipe choice is on screen.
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

    // The running cooking scene's game layer, or null.
    GameLayer* game() const { return layerOf<GameLayer>(); }

    void pressNext() { tapNode(game()->getNextBtn()); }

    // Hands `step` to the game layer (starting a game when none runs) and presses next, as the
    // step before it and the player would: the step is on the stage, its entrance made, and no
    // time has passed for it but the frame of the tap's release. Null when the step is null.
    template <class T>
    T* showStep(T* step) {
        if (!step) {
            ADD_FAILURE() << "showStep: no step";
            return nullptr;
        }
        if (!game() && !startGame()) {
            ADD_FAILURE() << "showStep: no cooking scene";
            return nullptr;
        }
        game()->doNextStep(step);
        pressNext();
        EXPECT_EQ(game()->getCurrentStep(), step) << "showStep: the step did not come on screen";
        return step;
    }

    // The same for the decoration stage, handed over by the last step of a recipe.
    DecorationLayer* showDecoration(DecorationLayer* deco) {
        if (!deco) {
            ADD_FAILURE() << "showDecoration: no stage";
            return nullptr;
        }
        if (!game() && !startGame()) {
            ADD_FAILURE() << "showDecoration: no cooking scene";
            return nullptr;
        }
        game()->OperateEndToDecoration(deco);
        pressNext();
        EXPECT_TRUE(deco->isRunning()) << "showDecoration: the stage did not come on screen";
        return deco;
    }

    // Time: whole frames of 1/60 s.
    void frames(int count = 1) { m_harness.step(count); }
    void wait(float seconds) { m_harness.advance(seconds); }

    // Touches at screen design points (what getWorldBoundingBox and layout() give), each followed
    // by one frame.
    void press(const engine::Point& at, int id = 0) {
        m_harness.touchDown(at, id);
        frames();
    }
    void moveTo(const engine::Point& at, int id = 0) {
        m_harness.touchMove(at, id);
        frames();
    }
    void release(const engine::Point& at, int id = 0) {
        m_harness.touchUp(at, id);
        frames();
    }
    void cancel(const engine::Point& at, int id = 0) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(
            engine::TouchPhase::Cancelled, id, at);
        frames();
    }
    void tap(const engine::Point& at) { m_harness.tap(at); }
    // Down at `from`, `moves` moves along the straight line, up at `to`.
    void drag(const engine::Point& from, const engine::Point& to, int moves = 8) {
        m_harness.drag(from, to, moves);
    }
    // Down at the first point, `movesPerLeg` moves along each leg to the next, up at the last.
    void dragAlong(const std::vector<engine::Point>& path, int movesPerLeg = 8) {
        if (path.empty()) {
            return;
        }
        press(path.front());
        for (size_t leg = 1; leg < path.size(); ++leg) {
            const engine::Point from = path[leg - 1];
            const engine::Point to = path[leg];
            for (int i = 1; i <= movesPerLeg; ++i) {
                moveTo(from + (to - from) * (static_cast<float>(i) / movesPerLeg));
            }
        }
        release(path.back());
    }
    // From the middle of the node as the screen shows it to `to`.
    void dragNode(engine::Node* node, const engine::Point& to, int moves = 8) {
        ASSERT_NE(node, nullptr);
        drag(centreOf(node), to, moves);
    }

    // The middle of the node's box on the screen.
    static engine::Point centreOf(engine::Node* node) {
        const engine::Rect box = node->getWorldBoundingBox();
        return engine::Point(box.getMidX(), box.getMidY());
    }
    // A point of the 960 x 640 layout where the screen shows it (the layout offset added).
    static engine::Point layout(float x, float y) {
        return AdapterScreen::getInstance()->getExactPostion(engine::Point(x, y));
    }

    // The first node with the tag in `root`'s subtree (depth first, in child order, `root`
    // itself not included), or null; as T, null when it is not one.
    template <class T = engine::Node>
    static T* findByTag(engine::Node* root, int tag) {
        if (!root) {
            return nullptr;
        }
        for (engine::Node* child : root->getChildren()) {
            if (child->getTag() == tag) {
                return dynamic_cast<T*>(child);
            }
            if (T* found = findByTag<T>(child, tag)) {
                return found;
            }
        }
        return nullptr;
    }

    // The effects and loops played so far, as "sounds/name.mp3".
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> paths;
        for (const auto& record :
             m_harness.audio().recordsOf(engine::RecordingAudioPlayer::Call::PlayEffect)) {
            paths.push_back(record.path);
        }
        return paths;
    }
    bool playedEffect(const std::string& path) {
        for (const std::string& played : effectsPlayed()) {
            if (played == path) {
                return true;
            }
        }
        return false;
    }
};
