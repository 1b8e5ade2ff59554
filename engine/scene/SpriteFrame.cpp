/*
 * Builds frames that pair a texture with a rectangle of it, stored as given. Both path overloads
 * fetch the texture from the shared texture cache and hand it to createWithTexture(), the one
 * place where a frame is made.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& path) {
    Texture* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, Rect(Point::zero(), texture->getContentSize()));
}

SpriteFrame* SpriteFrame::create(const std::string& path, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) {
        logError("SpriteFrame: refused a frame without a texture");
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    // The caller gets an autoreleased frame and must retain it, for instance in a RefPtr, to keep
    // it longer.
    frame->autorelease();
    return frame;
}

}  // namespace engine
