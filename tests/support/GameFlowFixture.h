// The ground of a test that plays through the game's screens: the harness with a chosen frame
// (the game's whole process state as at program start, and reset again at the end) and the
// scripted ad back end installed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/AudioHelp.h"
#include "Classes/HomeLayer.h"
#include "Classes/ads/AdLoadingLayerBase.h"
#include "Classes/ads/AdsManager.h"
#include "ScriptedAdsBackend.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GameHarness.h"
#include "support/SceneQueries.h"

class GameFlowFixture : public ::testing::Test {
protected:
    explicit GameFlowFixture(const engine::Size& frame) : m_harness(frame) {}

    void SetUp() override { AdsManager::getInstance()->setBackend(&m_ads); }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    // The first child of the scene (the running one when null) that is a T.
    template <class T>
    T* layerOf(engine::Node* scene = nullptr) const {
        return testsupport::layerOf<T>(scene);
    }

    // A tap in the middle of the node as the screen shows it.
    void tapNode(engine::Node* node) { testsupport::tapNode(m_harness, node); }

    // Whether the sprite shows the cached picture of that path.
    static bool shows(engine::Sprite* sprite, const std::string& path) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance()->getTextureForKey(path);
    }

    // How often the back end received the call, as "BannerAds.show".
    int adCalls(const std::string& call) const {
        int count = 0;
        for (const std::string& c : m_ads.getCalls()) {
            count += c == call;
        }
        return count;
    }

    ScriptedAdsBackend m_ads;
    // Declared last, so that its reset runs while the ads back end is still alive.
    GameHarness m_harness;
};
