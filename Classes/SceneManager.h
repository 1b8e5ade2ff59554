// The only place that switches scenes: builds each of the game's scenes and hands it to the
// director, as the first scene, pushed with a white fade, or in place of the top one.
#pragma once

#include "Classes/SingleTon.h"

namespace engine {
class Scene;
}

class SceneManager : public SingleTon<SceneManager> {
public:
    static constexpr float kFadeSeconds = 1.2f;

    void enterLoadingScene();
    // A new home scene in place of the top scene, without a transition.
    void enterHomeScene();
    void enterGameScene();
    void enterFavScene();
    void enterEatScene();
    // Home from anywhere: a new home scene becomes the only scene on the stack, so the scenes
    // of the trip from home are released.
    void popToRootScene();
    // The top scene goes at once; the one beneath shows again.
    void popScene();

    // Runs the scene as the first one, or pushes it through a 1.2 s fade through white.
    void showScene(engine::Scene* scene);
    // Puts the scene in place of the top one, at once.
    void replaceScene(engine::Scene* scene);

private:
    friend class SingleTon<SceneManager>;
    SceneManager() = default;
    ~SceneManager() = default;
};
