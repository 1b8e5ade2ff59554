// What a screen hears from the tool sprites it owns: each step of a press, drag and drop.
// Every callback does nothing unless the screen overrides it.
#pragma once

#include "engine/base/Math.h"

namespace engine {
class Touch;
}

class ToolSprite;

class ToolSpriteDelegate {
public:
    virtual ~ToolSpriteDelegate() = default;

    // A press on a sprite that cannot be dragged, just before onTouchDown.
    virtual void onTouchCancel(ToolSprite* /*toolSprite*/, engine::Touch* /*touch*/) {}
    virtual void onTouchDown(ToolSprite* /*toolSprite*/, engine::Touch* /*touch*/) {}
    // A move of more than 5 points on either axis.
    virtual void onTouchMove(ToolSprite* /*toolSprite*/, engine::Touch* /*touch*/) {}
    virtual void onTouchUp(ToolSprite* /*toolSprite*/, engine::Touch* /*touch*/) {}
    // A drag move that leaves the judge position in target rectangle `index`.
    virtual void onTouchMoveInRect(ToolSprite* /*toolSprite*/, engine::Touch* /*touch*/,
                                   const engine::Rect& /*rect*/, int /*index*/) {}
    virtual void onTouchMoveOutRect(ToolSprite* /*toolSprite*/, engine::Touch* /*touch*/) {}
    // A drop with the judge position in target rectangle `index`.
    virtual void onTouchUpInRect(ToolSprite* /*toolSprite*/, engine::Touch* /*touch*/,
                                 const engine::Rect& /*rect*/, int /*index*/) {}
    virtual void onTouchUpOutRect(ToolSprite* /*toolSprite*/, engine::Touch* /*touch*/) {}
    // The sprite is back at its original point after a drop.
    virtual void onMoveBackCallback(ToolSprite* /*toolSprite*/) {}
};
