// A line or block of text drawn from a font file: text, size, an optional box with alignment
// and word wrapping, coloured by the node's colour and opacity. The text is rasterised into a
// texture whenever it changes; the node is anchored at its centre like a sprite.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    // `dimensions` zero: the label is as large as its text. A width alone wraps the text at
    // that width; a height too fixes the box the text is aligned in. A font that cannot be
    // loaded is logged and the label draws nothing (it is still made).
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions = Size::zero(),
                         TextHAlignment horizontal = TextHAlignment::Left,
                         TextVAlignment vertical = TextVAlignment::Top);
    bool initWithText(const std::string& text, const std::string& fontFile, float fontSize,
                      const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_layout.box; }
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    void setHorizontalAlignment(TextHAlignment horizontal);
    void setVerticalAlignment(TextVAlignment vertical);
    TextHAlignment getHorizontalAlignment() const { return m_layout.horizontal; }
    TextVAlignment getVerticalAlignment() const { return m_layout.vertical; }

    // The rasterised text (nullptr while there is nothing to draw).
    Texture* getTexture() const { return m_texture.get(); }

    void draw(Renderer& renderer, const AffineTransform& worldTransform,
              uint8_t displayedOpacity) override;

protected:
    Label() = default;
    void updateTexture();

private:
    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = 12.f;
    TextLayout m_layout;
    RefPtr<Texture> m_texture;
};

}  // namespace engine
