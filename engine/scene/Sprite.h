// A picture on screen: a rectangle of a texture, anchored at its centre, tinted by its colour
// and opacity, drawn as one quad.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite that draws nothing until it gets a texture.
    static Sprite* create();
    // The picture file through the texture cache. A file that cannot be loaded gives a sprite
    // of a stand-in that draws nothing (TextureCache::addImageOrStandIn), so a broken picture
    // leaves a gap rather than no screen; nullptr only for an empty path.
    static Sprite* create(const std::string& path);
    static Sprite* createWithTexture(Texture* texture);
    // `rect` in texture pixels, origin at the top-left of the picture.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; nullptr if there is none with the name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole texture; the content size becomes the texture's.
    void setTexture(Texture* texture);
    // Shows the whole picture file; the sprite keeps its picture when the file cannot be loaded.
    void setTexture(const std::string& path);
    Texture* getTexture() const { return m_texture.get(); }
    // The part of the texture shown, in texture pixels from the top-left; sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }

    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown (made from the texture and rectangle when none was set).
    SpriteFrame* getSpriteFrame();
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedY() const { return m_flippedY; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    // The quad draw() submits for the given world transform and opacity.
    Quad buildQuad(const AffineTransform& worldTransform, uint8_t displayedOpacity) const;
    void draw(Renderer& renderer, const AffineTransform& worldTransform,
              uint8_t displayedOpacity) override;

protected:
    Sprite() = default;

private:
    RefPtr<Texture> m_texture;
    Rect m_rect;
    RefPtr<SpriteFrame> m_frame;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
