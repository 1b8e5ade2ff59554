/*
 * Shows a rectangle of a texture as one quad the size of that rectangle. The init methods that
 * take a picture end in initWithTexture with a rectangle, and later changes go through
 * setTextureRect, which keeps the content size equal to the rectangle. The sprite frame is only a
 * record of where texture and rectangle came from: setTextureRect clears it, so code that sets a
 * frame must do so afterwards. Drawing turns the current state into a quad each time.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return autoreleaseIf(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& path) {
    auto* sprite = new Sprite();
    return autoreleaseIf(sprite, sprite->initWithFile(path));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    return autoreleaseIf(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    return autoreleaseIf(sprite, sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return autoreleaseIf(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    Texture* texture = TextureCache::getInstance()->addImageOrStandIn(path);
    if (!texture) {
        logError("Sprite: cannot show '%s'", path.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) {
        logError("Sprite: refused a null texture");
        return false;
    }
    return initWithTexture(texture, Rect(Point::zero(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) {
        logError("Sprite: refused a null texture");
        return false;
    }
    // Node's own init, not the virtual one: a subclass's init() may itself call this.
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Point(0.5f, 0.5f));
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logError("Sprite: refused a null sprite frame");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect())) {
        return false;
    }
    // Must follow initWithTexture, whose call to setTextureRect clears m_frame.
    m_frame = frame;
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // The new texture is held before the frame is let go, as that frame may be what keeps it
    // alive. A null texture is allowed: the rectangle becomes zero and draw does nothing.
    m_texture = texture;
    m_frame = nullptr;
    setTextureRect(texture ? Rect(Point::zero(), texture->getContentSize()) : Rect::zero());
}

void Sprite::setTexture(const std::string& path) {
    Texture* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) {
        logError("Sprite: cannot show '%s'; keeping the picture", path.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    m_frame = nullptr;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logError("Sprite: refused a null sprite frame");
        return;
    }
    // The frame passed in may be the one in m_frame, held by nothing else. setTextureRect clears
    // m_frame, which would then destroy the frame before it is stored again below.
    RefPtr<SpriteFrame> hold(frame);
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect());
    m_frame = frame;
}

// Makes a frame on demand for a sprite set up from a texture or rectangle, and keeps it, so
// repeated calls give the same one until the picture changes. Null without a texture.
SpriteFrame* Sprite::getSpriteFrame() {
    if (!m_frame && m_texture) {
        m_frame = SpriteFrame::createWithTexture(m_texture.get(), m_rect);
    }
    return m_frame.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares what is shown, not the frame's address, so two separate frames with the same
    // texture and rectangle both match.
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect;
}

Quad Sprite::buildQuad(const AffineTransform& worldTransform, uint8_t displayedOpacity) const {
    const float w = m_rect.size.width;
    const float h = m_rect.size.height;
    float u0 = 0.f, u1 = 0.f, v0 = 0.f, v1 = 0.f;
    // The rectangle is in design points of the texture, as its content size is.
    if (m_texture && m_texture->getPixelsWide() > 0 && m_texture->getPixelsHigh() > 0) {
        const float texW = m_texture->getContentSize().width;
        const float texH = m_texture->getContentSize().height;
        // For a 256 x 128 texture and a 64 x 32 rectangle at (64, 32), u runs from 0.25 to 0.5 and
        // v from 0.25 to 0.5.
        u0 = m_rect.origin.x / texW;
        u1 = (m_rect.origin.x + w) / texW;
        v0 = m_rect.origin.y / texH;
        v1 = (m_rect.origin.y + h) / texH;
    }
    // Flipping swaps texture coordinates only, so the quad's corners and the node's bounds stay
    // put.
    if (m_flippedX) {
        std::swap(u0, u1);
    }
    if (m_flippedY) {
        std::swap(v0, v1);
    }
    const Color4B color{m_color.r, m_color.g, m_color.b, displayedOpacity};
    // v0 is the top row of the rectangle, which sits at the top (y = h) of the node.
    return makeQuad(worldTransform, w, h, color, u0, u1, v0, v1);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform,
                  uint8_t displayedOpacity) {
    if (!m_texture) {
        return;
    }
    renderer.submitQuad(buildQuad(worldTransform, displayedOpacity), m_texture.get(),
                        m_programState.get(), m_blend);
}

}  // namespace engine
