// A picture the player presses, drags and drops. It hit-tests its own touches, can follow the
// finger inside a bounding rectangle, tests its judge position against an ordered list of
// target rectangles in world coordinates, and reports every step to its delegate. Without
// dragging it is the game's button.
#pragma once

#include <vector>

#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

// How far a screen raises a tool in z-order while the player holds it.
constexpr int kToolSpriteHeldZOrderRaise = 32767;

class ToolSprite : public engine::Sprite {
public:
    // The picture of `selected`, or of `normal` when `selected` is null; nullptr only when
    // `normal` is null (a broken picture stands in with an empty texture).
    static ToolSprite* create(const char* normal, const char* selected);
    ~ToolSprite() override;

    // Loads both pictures into the texture cache and holds them while the sprite lives, so a
    // purge of the cache's unused textures does not undo it; the picture shown does not change.
    void setTextureByFileName(const char* normal, const char* selected);

    // Without a delegate the sprite claims no touch.
    void setDelegate(ToolSpriteDelegate* delegate) { m_Delegate = delegate; }
    ToolSpriteDelegate* getDelegate() const { return m_Delegate; }
    void setDrag(bool drag) { m_Drag = drag; }
    bool isDrag() const { return m_Drag; }
    void setDragBack(bool dragBack) { m_DragBack = dragBack; }
    bool isDragBack() const { return m_DragBack; }
    // Copied into the drag-back flag by every drop inside a target rectangle.
    void setNeedDragBack(bool needDragBack) { m_NeedDragBack = needDragBack; }
    bool isNeedDragBack() const { return m_NeedDragBack; }
    // True: touches are ignored until it is set back to false.
    void cancelEvent(bool cancelled) { m_EventCancelled = cancelled; }
    // cancelEvent(cancelled) on every tool sprite among `parent`'s own children; other children
    // are left alone, and a null parent is nothing to do.
    static void cancelEventOfChildren(engine::Node* parent, bool cancelled);
    bool isEventCancelled() const { return m_EventCancelled; }
    // Press feedback: scale 1.15 while pressed.
    void setScaleBtn(bool scaleBtn) { m_ScaleBtn = scaleBtn; }
    bool isScaleBtn() const { return m_ScaleBtn; }
    // Read when the sprite enters the stage.
    void setSwallowTouch(bool swallow) { m_SwallowTouch = swallow; }
    bool isSwallowTouch() const { return m_SwallowTouch; }
    // Replaced by the current position each time the sprite enters the stage.
    void setOriginalPoint(engine::Point point) { m_OriginalPoint = point; }
    const engine::Point& getOriginalPoint() const { return m_OriginalPoint; }
    // The point of the sprite, normalised like an anchor, that is tested against rectangles.
    void setResponsePoint(const engine::Point& point);
    const engine::Point& getResponsePoint() const { return m_ResponsePoint; }

    void addRect(const engine::Rect& rect);
    // Adds the node's world bounding box as it is now; with a debug parent, also shows it
    // there as a translucent red layer.
    void addRectByNode(engine::Node* node, engine::Node* debugParent);
    // Removes the target rectangle at `id`; the rectangles after it move down one index.
    void removeRectByID(int id);
    const std::vector<engine::Rect>& getRects() const { return m_Rects; }
    // The index of the first target rectangle holding the point (edges count), or -1.
    int isInRect(const engine::Point& point) const;
    // Position + response offset + parent origin: the world position of the response point
    // while neither the sprite nor its parent is scaled or rotated and the parent stays put.
    engine::Point getJudgePosition() const;

    // Bounds the judge position while dragging: the node's world bounding box, with its
    // origin moved by (dx, dy) and its size grown by (dw, dh).
    void setMoveRectByNode(engine::Node* node, float dx, float dy, float dw, float dh);
    // The same with the rectangle (0, 0, size) of the node's own space.
    void setMoveRectBySize(engine::Node* node, const engine::Size& size, float dx, float dy,
                           float dw, float dh);
    const engine::Rect& getMoveRect() const { return m_MoveRect; }
    // The hit-test size, taken from the picture at creation.
    const engine::Size& getTouchSize() const { return m_Size; }

    // With drag-back set: glide to the original point in 0.2 s, ignoring touches meanwhile.
    void moveBack();
    void moveOver(engine::Node* sender);

    void onEnter() override;

protected:
    ToolSprite() = default;
    bool initWithFiles(const char* normal, const char* selected);
    // Answers false for every rectangle, so duplicates are kept.
    bool isContain(const engine::Rect& rect) const;

private:
    // The two pictures of the last setTextureByFileName.
    engine::RefPtr<engine::Texture> m_LoadedTextures[2];
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void updateResponseOffset();
    void registerTouchListener();

    ToolSpriteDelegate* m_Delegate = nullptr;
    engine::Point m_ResponseOffset;
    engine::Point m_ResponsePoint;
    engine::Point m_ParentOrigin;
    std::vector<engine::Rect> m_Rects;
    engine::Rect m_MoveRect;
    bool m_DragBack = false;
    bool m_EventCancelled = false;
    bool m_Drag = false;
    engine::Point m_OriginalPoint;
    bool m_ScaleBtn = false;
    bool m_SwallowTouch = true;
    bool m_NeedDragBack = false;
    engine::Size m_Size;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_pTouchListener;
};
