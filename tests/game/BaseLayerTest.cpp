/*
 * Checks a layer's structure and key handling by building it inside a fresh harness in each test.
 * The first two tests look at the sub-layers straight after creation and after nodes are added
 * through the layer. The last follows a back press from the harness to the layer's key callback,
 * which delivers only while the layer is on the running scene with its keypad enabled.
 */
#include "Classes/BaseLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "support/GameHarness.h"

namespace {

// A screen that keeps the keys it is told of.
class KeyRecordingLayer : public BaseLayer {
public:
    // Hides the base factory, so that the object made is of this class and its key override is the
    // one called.
    static KeyRecordingLayer* create() { return createLayer<KeyRecordingLayer>(); }
    void onKeyReleased(int keyCode) override { m_keys.push_back(keyCode); }

    std::vector<int> m_keys;
};

TEST(BaseLayerTest, HasThreeStackedSubLayersAndTheDirectorsSizes) {
    GameHarness harness(engine::Size(1920, 1080));
    BaseLayer* layer = BaseLayer::create();
    ASSERT_NE(layer, nullptr);
    // Fatal on a mismatch, because the loop below indexes the children up to 2.
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    engine::Layer* const expected[] = {layer->getBackGroundLayer(), layer->getContentLayer(),
                                       layer->getUILayer()};
    const int zOrders[] = {0, 5, 10};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(expected[i], nullptr);
        // Children come in drawing order: background, content, UI.
        EXPECT_EQ(layer->getChildren()[i], expected[i]);
        EXPECT_EQ(expected[i]->getLocalZOrder(), zOrders[i]);
        EXPECT_EQ(expected[i]->getChildrenCount(), 0u);
    }
    EXPECT_FALSE(layer->isDialogShowing());
    EXPECT_TRUE(layer->isKeypadEnabled());
    EXPECT_EQ(layer->getContentSize(), harness.director()->getWinSize());
}

TEST(BaseLayerTest, AddsGoToTheirSubLayerWithTheirZOrder) {
    GameHarness harness;
    BaseLayer* layer = BaseLayer::create();
    engine::Node* background = engine::Node::create();
    engine::Node* content = engine::Node::create();
    engine::Node* dialog = engine::Node::create();
    layer->addToBackGroundLayer(background, 1);
    layer->addToContentLayer(content, 3);
    layer->addToUILayer(dialog, 9999);
    EXPECT_EQ(background->getParent(), layer->getBackGroundLayer());
    EXPECT_EQ(content->getParent(), layer->getContentLayer());
    EXPECT_EQ(dialog->getParent(), layer->getUILayer());
    EXPECT_EQ(background->getLocalZOrder(), 1);
    EXPECT_EQ(content->getLocalZOrder(), 3);
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);

    // A null node is refused with a log entry; the count stays at 1, the content node added above.
    layer->addToContentLayer(nullptr, 0);
    EXPECT_EQ(layer->getContentLayer()->getChildrenCount(), 1u);
    EXPECT_TRUE(harness.log().containsSubstring("no node"));
}

TEST(BaseLayerTest, BackKeyReachesARunningLayerWithKeypadEnabled) {
    GameHarness harness;
    KeyRecordingLayer* layer = KeyRecordingLayer::create();
    ASSERT_NE(layer, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);

    // Not on the stage yet: nothing arrives.
    harness.pressBack();
    EXPECT_TRUE(layer->m_keys.empty());

    harness.director()->runWithScene(scene);
    harness.pressBack();
    // Exactly one key: the press made before the scene ran was dropped, not queued for later.
    EXPECT_EQ(layer->m_keys, std::vector<int>{engine::kKeyCodeBack});

    layer->setKeypadEnabled(false);
    harness.pressBack();
    // Still the one key from the press before the keypad was switched off, though the layer
    // remains on the running scene.
    EXPECT_EQ(layer->m_keys.size(), 1u);
}

}  // namespace
