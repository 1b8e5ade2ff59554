// A game started from the loading screen on the harness, with the scripted ad back end and the
// class-wide state of the home screen and the ad wait as at program start.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AdLoadingLayerBase.h"
#include "AdsManager.h"
#include "AudioHelp.h"
#include "HomeLayer.h"
#include "SceneManager.h"
#include "ScriptedAdsBackend.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GameHarness.h"

class HomeFlowFixture : public ::testing::Test {
protected:
    explicit HomeFlowFixture(const engine::Size& frame = engine::Size(960.f, 640.f))
        : m_harness(frame) {}

    void SetUp() override {
        AdsManager::getInstance()->setBackend(&m_ads);
        AdLoadingLayerBase::resetClassState();
        HomeLayer::s_bFirstHome = true;
        AudioHelp::getInstance()->reset();
        AudioHelp::getInstance()->setAudioVolumeMode(false);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        AdLoadingLayerBase::resetClassState();
        AdsManager::getInstance()->setBackend(nullptr);
        AudioHelp::getInstance()->setAudioVolumeMode(false);
        AudioHelp::getInstance()->reset();
    }

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::Scene* running() const { return director()->getRunningScene(); }
    AdLoadingLayerBase* waitLayer() const { return AdLoadingLayerBase::s_currentInstance; }

    // The content layer of the running scene, when it is a T.
    template <class T>
    T* layerOf(engine::Node* scene = nullptr) const {
        engine::Node* root = scene ? scene : running();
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
    HomeLayer* home() const { return layerOf<HomeLayer>(); }

    // The loading picture's time, then the frame in which the home scene takes over.
    void startAtHome() {
        SceneManager::getInstance()->enterLoadingScene();
        m_harness.advance(1.5f);
        m_harness.step();
    }

    // Runs out a 1.2 s fade through white.
    void finishFade() { m_harness.advance(1.3f); }

    void tapNode(engine::Node* node) {
        const engine::Rect box = node->getWorldBoundingBox();
        m_harness.tap(engine::Point(box.getMidX(), box.getMidY()));
    }

    static bool shows(engine::Sprite* sprite, const std::string& path) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance()->getTextureForKey(path);
    }

    int calls(const std::string& call) const {
        int count = 0;
        for (const std::string& c : m_ads.getCalls()) {
            count += c == call;
        }
        return count;
    }

    ScriptedAdsBackend m_ads;
    GameHarness m_harness;
};
