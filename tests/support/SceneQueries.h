// Finding a screen's layer and tapping a node, for tests that play through the game's screens.
#pragma once

#include "engine/app/Director.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/GameHarness.h"

namespace testsupport {

// The running scene, or the scene a running fade brings in.
inline engine::Scene* shownScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) {
        return fade->getInScene();
    }
    return scene;
}

// The first child of `root` (the running scene when null) that is a T.
template <class T>
T* layerOf(engine::Node* root = nullptr) {
    if (!root) {
        root = engine::Director::getInstance()->getRunningScene();
    }
    if (!root) {
        return nullptr;
    }
    for (engine::Node* child : root->getChildren()) {
        if (T* layer = dynamic_cast<T*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

// A tap in the middle of the node as the screen shows it.
inline void tapNode(GameHarness& harness, engine::Node* node) {
    const engine::Rect box = node->getWorldBoundingBox();
    harness.tap(engine::Point(box.getMidX(), box.getMidY()));
}

// Two fingers down in the middle of the node and lifted one after the other, all in one frame.
inline void twoFingerTapNode(GameHarness& harness, engine::Node* node) {
    const engine::Rect box = node->getWorldBoundingBox();
    const engine::Point middle(box.getMidX(), box.getMidY());
    harness.touchDown(middle, 0);
    harness.touchDown(middle, 1);
    harness.touchUp(middle, 0);
    harness.touchUp(middle, 1);
}

}  // namespace testsupport
