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

    // While enabled and running, key releases reach onKeyReleased().
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void onKeyReleased(int keyCode);

protected:
    Layer();
    void registerKeypadListener();

private:
    bool m_keypadEnabled = false;
    RefPtr<EventListenerKeyboard> m_keypadListener;
};

}  // namespace engine
