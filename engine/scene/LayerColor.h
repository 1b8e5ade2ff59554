// A layer filled with one colour, drawn as a single untextured quad. The colour's alpha is the
// layer's opacity; it does not cascade by default, so the nodes on a translucent fill (a dim
// behind a panel) are drawn as they would be without it.
#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Window-sized, and clear (transparent black) unless a colour is given.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform,
              uint8_t displayedOpacity) override;

protected:
    LayerColor();

private:
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
