// A game started from the loading screen on the harness, with the scripted ad back end and the
// class-wide state of the home screen and the ad wait as at program start; sound off.
#pragma once

#include "Classes/SceneManager.h"
#include "support/GameFlowFixture.h"

class HomeFlowFixture : public GameFlowFixture {
protected:
    explicit HomeFlowFixture(const engine::Size& frame = engine::Size(960.f, 640.f))
        : GameFlowFixture(frame) {}

    void SetUp() override {
        GameFlowFixture::SetUp();
        AudioHelp::getInstance()->setAudioVolumeMode(false);
    }

    engine::Director* director() const { return engine::Director::getInstance(); }
    AdLoadingLayerBase* waitLayer() const { return AdLoadingLayerBase::s_currentInstance; }

    HomeLayer* home() const { return layerOf<HomeLayer>(); }

    // The loading picture's time, then the frame in which the home scene takes over.
    void startAtHome() {
        SceneManager::getInstance()->enterLoadingScene();
        m_harness.advance(1.5f);
        m_harness.step();
    }

    // Runs out a 1.2 s fade through white.
    void finishFade() { m_harness.advance(1.3f); }
};
