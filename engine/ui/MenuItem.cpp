/*
 * Keeps a menu entry's state and its call-back. Selection is only a flag here for subclasses to
 * build on and has no effect on activate(), which needs an enabled item with a call-back.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    return autoreleaseIf(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init())
        return false;
    // Menu's row layout places items by their centre and relies on this anchor.
    setAnchorPoint(Point(0.5f, 0.5f));
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback)
        return;
    // The call-back may remove the item, or replace itself.
    RefPtr<MenuItem> keep(this);
    const Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

}  // namespace engine
