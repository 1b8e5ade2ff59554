/*
 * Maps names to retained sprite frames. The overload taking a texture builds the frame first and
 * then stores it through the other one, so both replace an earlier frame of the same name; lookups
 * hand out borrowed pointers.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Made on first use and not deleted, so the frames kept here are not released during static
    // destruction.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        logError("SpriteFrameCache: refused a null frame for '%s'", name.c_str());
        return;
    }
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::addSpriteFrame(Texture* texture, const Rect& rect,
                                              const std::string& name) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect);
    if (frame) {
        addSpriteFrame(frame, name);
    }
    return frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        logError("SpriteFrameCache: no frame named '%s'", name.c_str());
        return nullptr;
    }
    // The cache keeps ownership: a caller that needs the frame past its removal or replacement
    // must retain it.
    return it->second.get();
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return m_frames.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    m_frames.clear();
}

}  // namespace engine
