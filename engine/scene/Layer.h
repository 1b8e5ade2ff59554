// A window-sized group of nodes, placed by its bottom-left corner, that can take key releases
// (the back key among them) while it is running.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class EventListenerKeyboard;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    // While enabled and running, key releases reach onKeyReleased(). Clean-up takes the
    // listener away; enabling again, or entering again while enabled, puts it back.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void onKeyReleased(int keyCode);

    void onEnter() override;

protected:
    Layer();
    void registerKeypadListener();
    bool isKeypadListenerRegistered() const;

private:
    bool m_keypadEnabled = false;
    RefPtr<EventListenerKeyboard> m_keypadListener;
};

}  // namespace engine
