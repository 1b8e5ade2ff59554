/*
 * A sprite that can be pressed or dragged and reports to a delegate. onEnter records the start
 * position and the parent's origin and registers a touch listener, which then drives onTouchBegan,
 * onTouchMoved and onTouchEnded. Dragging is judged by one point of the sprite: m_MoveRect limits
 * where it may go, and m_Rects are the areas it is tested against. m_EventCancelled blocks new
 * touches and moves, and moveBack keeps it set during the return. A delegate may remove the sprite
 * or clear m_Delegate, so the touch handlers hold a reference and test the pointer again between
 * calls.
 */
#include "Classes/Depends/utils/ToolSprite.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"

namespace {

// A move shorter than this on both axes is not reported as a move.
constexpr float kMoveThreshold = 5.f;
constexpr float kPressedScale = 1.15f;
constexpr float kMoveBackDuration = 0.2f;

// The result is a snapshot in world coordinates: moving the node later does not move a rectangle
// made from it.
engine::Rect worldRectOf(engine::Node* node, const engine::Size& size) {
    return node->getNodeToWorldTransform().apply(engine::Rect(engine::Point(), size));
}

}  // namespace

void ToolSprite::cancelEventOfChildren(engine::Node* parent, bool cancelled) {
    if (!parent) {
        return;
    }
    // Only direct children are reached; a tool nested deeper keeps its state.
    for (engine::Node* child : parent->getChildren()) {
        if (auto* tool = dynamic_cast<ToolSprite*>(child)) {
            tool->cancelEvent(cancelled);
        }
    }
}

ToolSprite* ToolSprite::create(const char* normal, const char* selected) {
    ToolSprite* sprite = new ToolSprite();
    return engine::autoreleaseIf(sprite, sprite->initWithFiles(normal, selected));
}

bool ToolSprite::initWithFiles(const char* normal, const char* selected) {
    if (!normal) {
        return false;
    }
    if (!selected) {
        selected = normal;
    }
    // The sprite starts out showing the selected picture, so its content size, and the m_Size
    // taken from it below, come from that picture and not from the normal one.
    if (!engine::Sprite::initWithFile(selected)) {
        return false;
    }
    // A zero rectangle stands for no limit; onTouchMoved tests for exactly this value.
    m_MoveRect = engine::Rect::zero();
    m_ParentOrigin = engine::Point::zero();
    m_ResponsePoint = getAnchorPoint();
    setTextureByFileName(normal, selected);
    m_Size = getContentSize();
    return true;
}

ToolSprite::~ToolSprite() {
    // The listener's callbacks hold a plain pointer to this sprite, so a listener still registered
    // has to go first.
    if (m_pTouchListener && m_pTouchListener->isRegistered()) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            m_pTouchListener.get());
    }
    engine::logDebug("~ToolSprite");
}

// Only fills the two slots, normal in 0 and selected in 1, with null for a null name. The picture
// on show does not change.
void ToolSprite::setTextureByFileName(const char* normal, const char* selected) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    m_LoadedTextures[0] = normal ? cache->addImage(normal) : nullptr;
    m_LoadedTextures[1] = selected ? cache->addImage(selected) : nullptr;
}

void ToolSprite::setResponsePoint(const engine::Point& point) {
    m_ResponsePoint = point;
    updateResponseOffset();
}

// Turns the response point, given in fractions of the size like an anchor, into a distance from
// the sprite's position. Example: a 100 x 60 sprite with anchor (0.5, 0.5) and response point
// (0.5, 1) gives (0, 30), the middle of its top edge. The result does not follow later changes of
// size or anchor until this runs again.
void ToolSprite::updateResponseOffset() {
    const engine::Size& size = getContentSize();
    const engine::Point& anchor = getAnchorPoint();
    m_ResponseOffset = engine::Point(size.width * (m_ResponsePoint.x - anchor.x),
                                     size.height * (m_ResponsePoint.y - anchor.y));
}

bool ToolSprite::isContain(const engine::Rect& /*rect*/) const {
    return false;
}

void ToolSprite::addRect(const engine::Rect& rect) {
    if (!isContain(rect)) {
        m_Rects.push_back(rect);
    }
}

void ToolSprite::addRectByNode(engine::Node* node, engine::Node* debugParent) {
    if (!node) {
        engine::logWarn("addRectByNode: no node, no rectangle added");
        return;
    }
    if (!node->getParent()) {
        engine::logDebug("this node has not been added to parent,rect maybe incorrect!");
    }
    const engine::Rect rect = worldRectOf(node, node->getContentSize());
    engine::logDebug("====================>minX:%f  minY:%f  maxX:%f    maxY:%f", rect.getMinX(),
                     rect.getMinY(), rect.getMaxX(), rect.getMaxY());
    addRect(rect);
    if (debugParent) {
        engine::LayerColor* marker = engine::LayerColor::create(engine::Color4B{255, 0, 0, 100},
                                                                rect.size.width, rect.size.height);
        marker->setIgnoreAnchorPointForPosition(false);
        marker->setAnchorPoint(engine::Point(0.f, 0.f));
        marker->setPosition(rect.origin);
        debugParent->addChild(marker);
    }
}

void ToolSprite::removeRectByID(int id) {
    if (id < 0 || id >= static_cast<int>(m_Rects.size())) {
        engine::logWarn("removeRectByID: no rectangle %d", id);
        return;
    }
    // The rectangles behind this one move down by one, so their earlier indexes no longer fit.
    m_Rects.erase(m_Rects.begin() + id);
}

// Where rectangles overlap, the one with the lowest index wins; -1 means the point is in none.
int ToolSprite::isInRect(const engine::Point& point) const {
    for (size_t i = 0; i < m_Rects.size(); ++i) {
        if (m_Rects[i].containsPoint(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The parent's origin is added as a plain shift, which gives a world position as long as the
// parent is neither scaled nor rotated. Example: position (30, 20), offset (0, 30) and parent
// origin (100, 50) give (130, 100).
engine::Point ToolSprite::getJudgePosition() const {
    return getPosition() + m_ResponseOffset + m_ParentOrigin;
}

// The node must not be null here, unlike in addRectByNode.
void ToolSprite::setMoveRectByNode(engine::Node* node, float dx, float dy, float dw, float dh) {
    setMoveRectBySize(node, node->getContentSize(), dx, dy, dw, dh);
}

void ToolSprite::setMoveRectBySize(engine::Node* node, const engine::Size& size, float dx, float dy,
                                   float dw, float dh) {
    const engine::Rect box = worldRectOf(node, size);
    // The first pair shifts the box and the second enlarges it, so 10 points more on both sides
    // takes dx = -10 with dw = 20.
    m_MoveRect = engine::Rect(box.origin.x + dx, box.origin.y + dy, box.size.width + dw,
                              box.size.height + dh);
}

void ToolSprite::onEnter() {
    engine::Sprite::onEnter();
    updateResponseOffset();
    // Read once per entry: a parent that moves afterwards leaves this origin, and the judge
    // position built on it, as they were.
    if (getParent()) {
        m_ParentOrigin = getParent()->getWorldBoundingBox().origin;
    }
    m_OriginalPoint = getPosition();
    registerTouchListener();
}

void ToolSprite::registerTouchListener() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // One listener at a time: a sprite that enters the stage again must not answer twice.
    if (m_pTouchListener && m_pTouchListener->isRegistered()) {
        dispatcher->removeEventListener(m_pTouchListener.get());
    }
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->setSwallowTouches(m_SwallowTouch);
    m_pTouchListener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    m_pTouchListener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    m_pTouchListener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    // A cancelled touch takes the normal ending, so the pressed scale is undone and a dragged
    // sprite is still judged and, if due, sent back.
    m_pTouchListener->onTouchCancelled = [this](engine::Touch* touch) { onTouchEnded(touch); };
    dispatcher->addEventListenerWithSceneGraphPriority(m_pTouchListener.get(), this);
}

bool ToolSprite::onTouchBegan(engine::Touch* touch) {
    if (m_EventCancelled || !getParent()) {
        return false;
    }
    const engine::Point& anchor = getAnchorPoint();
    // The area lies in the parent's coordinates and ignores the sprite's scale. With m_Size 80 x
    // 40, a centred anchor and position (200, 100) it spans 160 to 240 across and 80 to 120 up.
    const engine::Rect hitArea(getPosition().x - m_Size.width * anchor.x,
                               getPosition().y - m_Size.height * anchor.y, m_Size.width,
                               m_Size.height);
    const engine::Point location = getParent()->convertToNodeSpace(touch->getLocation());
    if (!hitArea.containsPoint(location) || !isVisible()) {
        return false;
    }
    if (!m_Delegate) {
        return false;
    }
    // The delegate may take the sprite off the stage; it must outlive this handler.
    engine::RefPtr<ToolSprite> keepAlive(this);
    // For a sprite that is not draggable, onTouchCancel comes at the start of each accepted press,
    // just before onTouchDown; it does not mean that the touch was cancelled.
    if (!m_Drag) {
        m_Delegate->onTouchCancel(this, touch);
    }
    if (m_Delegate) {
        m_Delegate->onTouchDown(this, touch);
    }
    if (m_ScaleBtn) {
        setScale(kPressedScale);
    }
    return true;
}

void ToolSprite::onTouchMoved(engine::Touch* touch) {
    if (m_EventCancelled) {
        return;
    }
    engine::RefPtr<ToolSprite> keepAlive(this);
    const engine::Point delta = touch->getDelta();
    // The threshold applies to a single move event, not to the whole drag: steps of 3 points are
    // not reported here, yet they still move a draggable sprite below.
    if ((std::fabs(delta.x) > kMoveThreshold || std::fabs(delta.y) > kMoveThreshold) &&
        m_Delegate) {
        m_Delegate->onTouchMove(this, touch);
    }
    if (!m_Drag) {
        return;
    }
    // The judge position is worked out as it would be after this step, so the limit is tested
    // before the sprite moves.
    const engine::Point judge = getJudgePosition() + delta;
    if (m_MoveRect == engine::Rect::zero() || m_MoveRect.containsPoint(judge)) {
        setPosition(getPosition() + delta);
        const int index = isInRect(judge);
        if (!m_Delegate) {
            return;
        }
        if (index == -1) {
            m_Delegate->onTouchMoveOutRect(this, touch);
        } else {
            // A copy: the delegate may change the list of rectangles.
            const engine::Rect rect = m_Rects[index];
            m_Delegate->onTouchMoveInRect(this, touch, rect, index);
        }
        return;
    }
    // Outside the move rectangle: pin the judge position to the edge it crossed.
    engine::Point position = getPosition();
    // Each axis is pinned only if it passed its own edge; the other keeps its old value, without
    // this step's delta. Example: with a right edge at 500, an offset of 10 and a parent origin of
    // 100, position.x becomes 390, which puts the judge position at 500. No in or out report is
    // sent on this path.
    if (judge.x >= m_MoveRect.getMaxX()) {
        position.x = m_MoveRect.getMaxX() - m_ResponseOffset.x - m_ParentOrigin.x;
    } else if (judge.x <= m_MoveRect.getMinX()) {
        position.x = m_MoveRect.getMinX() - m_ResponseOffset.x - m_ParentOrigin.x;
    }
    if (judge.y >= m_MoveRect.getMaxY()) {
        position.y = m_MoveRect.getMaxY() - m_ResponseOffset.y - m_ParentOrigin.y;
    } else if (judge.y <= m_MoveRect.getMinY()) {
        position.y = m_MoveRect.getMinY() - m_ResponseOffset.y - m_ParentOrigin.y;
    }
    setPosition(position);
}

void ToolSprite::onTouchEnded(engine::Touch* touch) {
    engine::RefPtr<ToolSprite> keepAlive(this);
    if (m_Delegate) {
        m_Delegate->onTouchUp(this, touch);
    }
    if (m_ScaleBtn) {
        setScale(1.f);
    }
    // Tested after onTouchUp, so if m_EventCancelled gets set during that call the drop is not
    // judged.
    if (m_EventCancelled || !m_Drag) {
        return;
    }
    const int index = isInRect(getJudgePosition());
    if (index != -1 && m_Delegate) {
        // Set before the callback, so that a change the delegate makes to m_DragBack in
        // onTouchUpInRect decides about this drop. A drop outside uses the value as it stands.
        m_DragBack = m_NeedDragBack;
        const engine::Rect rect = m_Rects[index];
        m_Delegate->onTouchUpInRect(this, touch, rect, index);
    } else if (m_Delegate) {
        m_Delegate->onTouchUpOutRect(this, touch);
    }
    if (m_DragBack) {
        moveBack();
    }
}

void ToolSprite::moveBack() {
    if (!m_DragBack) {
        return;
    }
    // Keeps the sprite from being grabbed on its way back. Only moveOver, at the end of the
    // sequence, clears the flag again, so stopping the action early would leave the sprite deaf to
    // touches.
    m_EventCancelled = true;
    runAction(engine::Sequence::create(engine::MoveTo::create(kMoveBackDuration, m_OriginalPoint),
                                       engine::CallFunc::create([this]() { moveOver(this); })));
}

void ToolSprite::moveOver(engine::Node* /*sender*/) {
    setScale(1.f);
    // Cleared before the callback, so a delegate that blocks touches again in onMoveBackCallback
    // is not overruled.
    m_EventCancelled = false;
    if (m_Delegate) {
        m_Delegate->onMoveBackCallback(this);
    }
}
