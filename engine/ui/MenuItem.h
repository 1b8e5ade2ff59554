// One entry of a menu: it can be enabled, selected while a finger rests on it, and activated,
// which calls its call-back with the item as the sender.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // Calls the call-back, if the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // A caller's text carried with the item (grids keep the item's index in it).
    void setUserObject(const std::string& value) { m_userObject = value; }
    const std::string& getUserObject() const { return m_userObject; }

protected:
    MenuItem() = default;

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
    std::string m_userObject;
};

}  // namespace engine
