// The source of a grid's items: how many there are, how large one is, and the menu item that
// shows each of them.
#pragma once

#include "engine/base/Ref.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class KDAdapter : public engine::Ref {
public:
    virtual int getCount() = 0;
    virtual bool isEmpty() = 0;
    // The size of one cell, which decides the content size and the snapping step.
    virtual float getItemWidth() = 0;
    virtual float getItemHeight() = 0;
    // A new, autoreleased item for `index`, or nullptr. `convertView` is an item the caller no
    // longer needs (the grid passes none); `parent` is the node the item will join.
    virtual engine::MenuItem* getView(int index, engine::MenuItem* convertView,
                                      engine::Node* parent) = 0;

protected:
    KDAdapter() = default;
};
