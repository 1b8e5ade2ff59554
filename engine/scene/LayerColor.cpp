/*
 * Fills a rectangle with a plain colour. All the factories and init() end in the three-argument
 * initWithColor(), which splits the colour into the node's colour and opacity; draw() puts them
 * together again as an untextured quad. Without a size the layer takes the window's size at the
 * moment it is made.
 */
#include "engine/scene/LayerColor.h"

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor::LayerColor() {
    // Set in the constructor, so it holds before any form of init sets the opacity.
    m_cascadeOpacityEnabled = false;
}

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return autoreleaseIf(layer, layer->initWithColor(Color4B{0, 0, 0, 0}));
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return autoreleaseIf(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleaseIf(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    return initWithColor(Color4B{0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size winSize = Director::getInstance()->getWinSize();
    return initWithColor(color, winSize.width, winSize.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Named with its class on purpose: a plain init() would call the override above, which comes
    // back here without end.
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B{color.r, color.g, color.b});
    // Color4B{255, 0, 0, 128} gives a red node with opacity 128.
    setOpacity(color.a);
    // Comes after Layer::init(), whose fillWindow() would otherwise have the last word on the
    // size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& worldTransform,
                      uint8_t displayedOpacity) {
    // The alpha is the opacity passed in, not the one stored by initWithColor().
    const Color4B color{m_color.r, m_color.g, m_color.b, displayedOpacity};
    const Quad quad = makeQuad(worldTransform, m_contentSize.width, m_contentSize.height, color);
    renderer.submitQuad(quad, nullptr, m_programState.get(), m_blend);
}

}  // namespace engine
