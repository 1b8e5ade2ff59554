// Runs in place of the game's application object until that exists: adapts the design size to
// the frame and shows a plain coloured scene, so that the program, its scripts and its demo run.
#pragma once

#include <algorithm>

#include "engine/app/ApplicationDelegate.h"
#include "engine/app/AudioPlayer.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace desktop {

class StandInDelegate : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        engine::View* view = director->getOpenGLView();
        const engine::Size frame = view->getFrameSize();
        const float scale = std::min(frame.width / 960.f, frame.height / 640.f);
        view->setDesignResolutionSize(frame.width / scale, frame.height / scale,
                                      engine::ResolutionPolicy::ShowAll);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create({250, 226, 236, 255}));
        engine::LayerColor* area = engine::LayerColor::create({255, 190, 210, 255}, 960.f, 640.f);
        area->setPosition((view->getDesignResolutionSize().width - 960.f) / 2.f,
                          (view->getDesignResolutionSize().height - 640.f) / 2.f);
        scene->addChild(area);
        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->stopAnimation();
        engine::AudioPlayer::getInstance()->pauseBackgroundMusic();
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance()->startAnimation();
        engine::AudioPlayer::getInstance()->resumeBackgroundMusic();
    }
};

}  // namespace desktop
