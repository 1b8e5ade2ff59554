// A scene that hands the stage from the running scene to another through a colour: the
// outgoing scene fades out to the colour over the first half, the incoming one fades in over
// the second. The incoming scene enters when the fade starts and its entrance finishes when
// the fade ends, which is also when the outgoing scene leaves. Input is off meanwhile.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

class TransitionFade : public Scene {
public:
    // nullptr with a log line without an incoming scene.
    static TransitionFade* create(float duration, Scene* scene,
                                  const Color3B& color = Color3B::black());

    Scene* getInScene() const { return m_inScene.get(); }
    float getDuration() const { return m_duration; }
    // True once the fade has run to its end (or was ended early).
    bool isFinished() const { return m_finished; }
    // The shown half: false while the outgoing scene is drawn, true once the incoming one is.
    bool isShowingInScene() const { return m_showingIn; }
    // The cover's opacity now, 0 at both ends of the fade and 255 halfway.
    uint8_t getCoverOpacity() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               uint8_t parentOpacity) override;

protected:
    TransitionFade() = default;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

private:
    friend class Director;

    // The scene that was running when the fade began; cleaned up at the end when it is
    // no longer on the scene stack.
    void setOutgoingScene(Scene* scene, bool cleanupWhenDone);
    // Ends the fade now: the outgoing scene leaves and input comes back on.
    void finish();

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    bool m_cleanupOutScene = false;
    LayerColor* m_cover = nullptr;
    float m_duration = 0.f;
    double m_elapsed = 0.0;
    bool m_showingIn = false;
    bool m_finished = false;
};

}  // namespace engine
