// Sprite frames kept by name for the whole program, so screens can share pictures by name.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Keeps the frame under the name, replacing an earlier one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Makes and keeps a frame of the texture's rectangle; returns it, nullptr without a texture.
    SpriteFrame* addSpriteFrame(Texture* texture, const Rect& rect, const std::string& name);
    // nullptr with a log line when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
};

}  // namespace engine
