// The first scene of the process: shows the splash picture for a moment, then hands over to
// the home screen.
#pragma once

#include "Classes/BaseScene.h"

class LoadingScene : public BaseScene {
public:
    static constexpr float kShowSeconds = 1.5f;

    static LoadingScene* create();
    bool init() override;

    // Shows the picture and starts the wait; preLoad() then callBack() run when it is over.
    void loading();
    void preLoad();
    void callBack();

protected:
    friend class BaseScene;
    LoadingScene() = default;
};
