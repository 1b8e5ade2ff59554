/*
 * Rasterises text into a white texture and draws it as one quad tinted by the node's colour. Every
 * setter that changes the text, size, box or alignment ends in updateTexture(), which replaces the
 * texture and the content size together. Setting an equal value does nothing, since rasterising is
 * the costly step. draw() runs the same update when the GL context has changed.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    Label* label = new Label();
    return autoreleaseIf(
        label, label->initWithText(text, fontFile, fontSize, dimensions, horizontal, vertical));
}

bool Label::initWithText(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions, TextHAlignment horizontal,
                         TextVAlignment vertical) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Point(0.5f, 0.5f));
    m_text = text;
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    // The text, font, size and layout must all be in place before updateTexture(), which reads
    // them.
    m_layout = TextLayout{dimensions, horizontal, vertical};
    updateTexture();
    // A font that fails to render does not fail the label; it simply has no texture.
    return true;
}

void Label::setString(const std::string& text) {
    if (text != m_text) {
        m_text = text;
        updateTexture();
    }
}

void Label::setFontSize(float size) {
    if (size != m_fontSize) {
        m_fontSize = size;
        updateTexture();
    }
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions != m_layout.box) {
        m_layout.box = dimensions;
        updateTexture();
    }
}

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    if (horizontal != m_layout.horizontal || vertical != m_layout.vertical) {
        // Both are stored before the single update, so changing the two together rasterises once.
        m_layout.horizontal = horizontal;
        m_layout.vertical = vertical;
        updateTexture();
    }
}

void Label::setHorizontalAlignment(TextHAlignment horizontal) {
    setAlignment(horizontal, m_layout.vertical);
}

void Label::setVerticalAlignment(TextVAlignment vertical) {
    setAlignment(m_layout.horizontal, vertical);
}

void Label::updateTexture() {
    // Dropped first, so that each early return below leaves no old text on show.
    m_texture.reset();
    TextBitmap bitmap;
    if (!FontRasterizer::getInstance()->render(m_fontFile, m_fontSize, m_text, m_layout, bitmap)) {
        // Without a bitmap the node still takes up its box; a negative side counts as 0.
        setContentSize(Size(std::max(0.f, m_layout.box.width), std::max(0.f, m_layout.box.height)));
        return;
    }
    setContentSize(Size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)));
    // The size is already set, and a texture with a zero side would be refused and logged as an
    // error.
    if (bitmap.width == 0 || bitmap.height == 0) {
        return;
    }
    // White with the glyph coverage as alpha, premultiplied: the node's colour tints it.
    std::vector<uint8_t> pixels(bitmap.coverage.size() * 4);
    for (size_t i = 0; i < bitmap.coverage.size(); ++i) {
        const uint8_t c = bitmap.coverage[i];
        // Premultiplied white equals its alpha: coverage 128 becomes (128, 128, 128, 128). The
        // final `true` below says so; with false the colours would be multiplied a second time and
        // the glyph edges would darken.
        pixels[i * 4] = c;
        pixels[i * 4 + 1] = c;
        pixels[i * 4 + 2] = c;
        pixels[i * 4 + 3] = c;
    }
    m_texture = Texture::createWithRGBAData(bitmap.width, bitmap.height, pixels.data(), true);
}

void Label::draw(Renderer& renderer, const AffineTransform& worldTransform,
                 uint8_t displayedOpacity) {
    // Text is rasterised again after its GL context was lost (the pixels are not kept).
    if (m_texture && m_texture->isLost()) {
        updateTexture();
    }
    // Checked after the update above, which may itself have left no texture.
    if (!m_texture) {
        return;
    }
    // The colour goes in with the quad, so recolouring or fading needs no new texture.
    const Color4B color{m_color.r, m_color.g, m_color.b, displayedOpacity};
    const Quad quad = makeQuad(worldTransform, m_contentSize.width, m_contentSize.height, color);
    renderer.submitQuad(quad, m_texture.get(), m_programState.get(),
                        BlendFunc::alphaPremultiplied());
}

}  // namespace engine
