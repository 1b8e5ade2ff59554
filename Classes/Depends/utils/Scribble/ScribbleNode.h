// A node that owns a canvas (an off-screen picture shown centred on the node's origin) and a
// painter, with brushes and targets chosen by picture path.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Depends/utils/Scribble/Scribble.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

class ScribbleNode : public engine::Node {
public:
    // nullptr when the canvas cannot be made.
    static ScribbleNode* create(const engine::Size& size);
    ~ScribbleNode() override;

    using engine::Node::init;
    // A canvas of (int) width x (int) height pixels.
    virtual bool init(const engine::Size& size);

    engine::RenderTexture* getCanvas() const { return m_Canvas; }
    Scribble* getScribble() const { return m_Scribble.get(); }
    const engine::Size& getCanvasSize() const { return m_CanvasSize; }

    // Loads the brush picture (through the texture cache) and sets the mode. Meant to be
    // called once per brush, not per stamp. False for an empty path or a picture that cannot
    // be loaded; the previous brush then stays.
    bool useBrush(const std::string& path, Scribble::BrushType type);
    bool useBrush(Scribble::BrushType type);

    // Loads the picture as a target placed at the point (canvas coordinates), once per path: a
    // path already present keeps its sprite and position. False when it cannot be loaded.
    bool addTarget(const std::string& path, const engine::Point& point);
    // At the centre of the canvas.
    bool addTarget(const std::string& path);
    // As addTarget, then the path's sprite is moved to the point and becomes the target.
    bool useTarget(const std::string& path, const engine::Point& point);
    // As addTarget; the path's sprite becomes the target where it is.
    bool useTarget(const std::string& path);
    bool useTarget(engine::Sprite* target, const engine::Point& point);
    bool useTarget(engine::Sprite* target);

    // The canvas becomes transparent and its display sprite opaque white.
    bool resetCanvas();

    // The rectangle of the canvas (pixels from its bottom-left) outside which the caller knows
    // every pixel is transparent: the canvas is then drawn cut to it (and a small margin for
    // filtering), the same picture at the cost of that area rather than the whole canvas.
    // Painting with a paint brush or a reset of the canvas drops it; erasing keeps it.
    void setContentArea(const engine::Rect& canvasArea);
    bool hasContentArea() const { return m_ContentArea.has_value(); }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               uint8_t parentOpacity) override;

    // Stamps at world points (see Scribble::paint).
    void paint(const engine::Point& point);
    void paint(const engine::Point& p1, const engine::Point& p2);
    void paint(const std::vector<engine::Point>& points);

protected:
    ScribbleNode();

    std::map<std::string, engine::RefPtr<engine::Sprite>> m_Targets;
    engine::RenderTexture* m_Canvas = nullptr;
    engine::Size m_CanvasSize;
    std::unique_ptr<Scribble> m_Scribble;
    std::optional<engine::Rect> m_ContentArea;

private:
    // A paint stamp can put pixels anywhere on the canvas.
    void dropContentAreaIfPainting();
};
