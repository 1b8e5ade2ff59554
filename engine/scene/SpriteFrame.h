// A rectangle of a texture that a sprite can show: one picture of an atlas or of an animation.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The whole picture file, through the texture cache; nullptr with a log line if it cannot
    // be loaded.
    static SpriteFrame* create(const std::string& path);
    // A rectangle of the picture file, in pixels from its top-left corner.
    static SpriteFrame* create(const std::string& path, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return m_texture.get(); }
    // In texture pixels, origin at the top-left of the picture.
    const Rect& getRect() const { return m_rect; }

private:
    SpriteFrame() = default;

    RefPtr<Texture> m_texture;
    Rect m_rect;
};

}  // namespace engine
