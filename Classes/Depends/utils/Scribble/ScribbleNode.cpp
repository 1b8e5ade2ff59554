/*
 * Joins a canvas, a painter and a set of target pictures into one scene node. A caller picks a
 * brush and a target, then calls paint, which hands the canvas to the painter. Target sprites are
 * held in a map by path and are not added as children; they only lend the painter their texture,
 * size and position. An optional content area narrows the drawing in visit. It rests on the
 * caller's word about which pixels are transparent, so a paint call drops it before stamping
 * unless the brush erases.
 */
#include "Classes/Depends/utils/Scribble/ScribbleNode.h"

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

ScribbleNode* ScribbleNode::create(const engine::Size& size) {
    ScribbleNode* node = new ScribbleNode();
    return engine::autoreleaseIf(node, node->init(size));
}

// The painter holds its own reference to the new sprite, which keeps it alive. The brush has no
// picture yet; useBrush supplies one later and sends its texture and size to the shader set here.
ScribbleNode::ScribbleNode() : m_Scribble(std::make_unique<Scribble>(engine::Sprite::create())) {
    m_Scribble->setBrushShader();
    m_Scribble->setBrushType(Scribble::kBrushPaint);
    m_Scribble->setTargetSolid(true);
}

ScribbleNode::~ScribbleNode() {
    if (m_Canvas) {
        m_Canvas->release();
    }
}

bool ScribbleNode::init(const engine::Size& size) {
    if (!engine::Node::init()) {
        return false;
    }
    m_CanvasSize = size;
    // The casts cut off fractions: a width of 100.7 makes a canvas 100 pixels wide, while
    // m_CanvasSize keeps 100.7.
    m_Canvas =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!m_Canvas) {
        return false;
    }
    // This extra reference keeps m_Canvas valid even if the child is removed from the node; the
    // destructor gives it back.
    m_Canvas->retain();
    m_Canvas->setPosition(engine::Point(0.f, 0.f));
    addChild(m_Canvas);
    return true;
}

bool ScribbleNode::useBrush(const std::string& path, Scribble::BrushType type) {
    engine::logWarn("Warning: Dot use this function frequently");
    if (path.empty()) {
        return false;
    }
    engine::Texture* brush = engine::TextureCache::getInstance()->addImage(path);
    if (!brush) {
        engine::logError("brush is null");
        return false;
    }
    m_Scribble->setBrush(brush);
    m_Scribble->setBrushType(type);
    return true;
}

// Leaves the brush picture alone and loads nothing, so it suits frequent switching between
// painting and erasing.
bool ScribbleNode::useBrush(Scribble::BrushType type) {
    m_Scribble->setBrushType(type);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path, const engine::Point& point) {
    if (m_Targets.count(path)) {
        return true;
    }
    // Only a real picture: a stand-in would paint nothing.
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(path);
    engine::Sprite* target = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (!target) {
        engine::logError("ScribbleNode: the target picture %s cannot be loaded", path.c_str());
        return false;
    }
    target->setPosition(point);
    m_Targets[path] = target;
    return true;
}

bool ScribbleNode::addTarget(const std::string& path) {
    return addTarget(path, engine::Point(m_CanvasSize.width / 2.f, m_CanvasSize.height / 2.f));
}

bool ScribbleNode::useTarget(const std::string& path, const engine::Point& point) {
    if (!addTarget(path, point)) {
        return false;
    }
    // The point is given a second time because addTarget uses it only for a path it has not seen;
    // a sprite already in the map is moved by this call.
    return useTarget(m_Targets[path].get(), point);
}

bool ScribbleNode::useTarget(const std::string& path) {
    if (!addTarget(path)) {
        return false;
    }
    return useTarget(m_Targets[path].get());
}

bool ScribbleNode::useTarget(engine::Sprite* target, const engine::Point& point) {
    if (!target) {
        return false;
    }
    target->setPosition(point);
    return useTarget(target);
}

bool ScribbleNode::useTarget(engine::Sprite* target) {
    if (!target) {
        return false;
    }
    // The result is true even when the painter keeps its present target because both sprites show
    // the same texture.
    m_Scribble->setTarget(target);
    return true;
}

bool ScribbleNode::resetCanvas() {
    if (!m_Canvas) {
        return false;
    }
    if (engine::Sprite* display = m_Canvas->getSprite()) {
        // Undoes any fade or tint put on the display sprite, which clearing the pixels would not
        // touch.
        display->setOpacity(255);
        display->setColor(engine::Color3B{255, 255, 255});
    }
    m_Canvas->clear(engine::Color4F{0.f, 0.f, 0.f, 0.f});
    m_ContentArea.reset();
    return true;
}

void ScribbleNode::setContentArea(const engine::Rect& canvasArea) {
    m_ContentArea = canvasArea;
}

// Erasing only takes pixels away, so the area stays true for it. The area is also dropped when a
// paint call ends up stamping nothing, which costs drawing time but does not change the picture.
void ScribbleNode::dropContentAreaIfPainting() {
    if (m_Scribble->getBrushType() != Scribble::kBrushErase) {
        m_ContentArea.reset();
    }
}

void ScribbleNode::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                         uint8_t parentOpacity) {
    if (!m_ContentArea || !isVisible() || !m_Canvas) {
        engine::Node::visit(renderer, parentTransform, parentOpacity);
        return;
    }
    // The canvas's picture is centred on this node's origin. Two pixels round the area keep
    // every pixel that filtering takes from inside it.
    constexpr float kMargin = 2.f;
    const float left = static_cast<float>(m_Canvas->getPixelsWide()) / 2.f;
    const float bottom = static_cast<float>(m_Canvas->getPixelsHigh()) / 2.f;
    // Moves the area from the canvas's bottom-left corner to the node's origin at its centre.
    // Example: on a 400 x 300 canvas the area (50, 40) sized 100 x 80 becomes (50 - 200 - 2, 40 -
    // 150 - 2) = (-152, -112), sized 104 x 84.
    const engine::Rect local(
        m_ContentArea->getMinX() - left - kMargin, m_ContentArea->getMinY() - bottom - kMargin,
        m_ContentArea->size.width + 2.f * kMargin, m_ContentArea->size.height + 2.f * kMargin);
    const engine::AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // The push and the pop enclose just this visit, so nodes drawn later are not cut. Other
    // children of this node are cut to the area as well.
    renderer.pushScissor(world.apply(local));
    engine::Node::visit(renderer, parentTransform, parentOpacity);
    renderer.popScissor();
}

void ScribbleNode::paint(const engine::Point& point) {
    dropContentAreaIfPainting();
    m_Scribble->paint(m_Scribble->getTarget(), m_Canvas, point);
}

void ScribbleNode::paint(const engine::Point& p1, const engine::Point& p2) {
    dropContentAreaIfPainting();
    m_Scribble->paint(m_Scribble->getTarget(), m_Canvas, p1, p2);
}

void ScribbleNode::paint(const std::vector<engine::Point>& points) {
    dropContentAreaIfPainting();
    m_Scribble->paint(m_Scribble->getTarget(), m_Canvas, points);
}
