// A canvas that stamps once where a touch ends. It listens at fixed priority 1, so it is asked
// after every listener of the scene graph (buttons, tools), and takes any touch they leave
// once it is enabled, wherever it lands.
#pragma once

#include "Classes/Depends/utils/Scribble/ScribbleNode.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class ScribbleTouchNode : public ScribbleNode {
public:
    static ScribbleTouchNode* create(const engine::Size& size);
    ~ScribbleTouchNode() override;

    bool init(const engine::Size& size) override;
    // Claims the touch when enabled; there is no hit test.
    virtual bool touchBegan(engine::Touch* touch);
    virtual void touchMoved(engine::Touch* touch);
    // Plays "eat.mp3" and stamps once at the touch's location.
    virtual void touchEnded(engine::Touch* touch);

    // Touches are ignored until this is called; nothing turns it off again.
    void enable() { m_Enabled = true; }
    bool isEnabled() const { return m_Enabled; }

protected:
    ScribbleTouchNode() = default;

private:
    bool m_Enabled = false;
    engine::EventListenerTouchOneByOne* m_Listener = nullptr;
};
