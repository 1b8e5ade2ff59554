// Texture creation; the GL upload in bind() is filled in with the renderer.
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {

Texture* Texture::createWithImage(const Image* image) {
    if (!image || !image->hasPixels()) {
        logError("Texture: no image pixels");
        return nullptr;
    }
    return createWithRGBAData(image->getWidth(), image->getHeight(), image->getData(),
                              image->hasPremultipliedAlpha());
}

Texture* Texture::createWithRGBAData(int width, int height, const uint8_t* pixels,
                                     bool premultipliedAlpha) {
    if (width <= 0 || height <= 0 || !pixels) {
        logError("Texture: bad size %d x %d", width, height);
        return nullptr;
    }
    Texture* texture = new Texture();
    texture->m_width = width;
    texture->m_height = height;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    texture->m_pending.assign(pixels, pixels + bytes);
    if (!premultipliedAlpha) {
        for (size_t i = 0; i < bytes; i += 4) {
            const unsigned a = texture->m_pending[i + 3];
            for (size_t c = 0; c < 3; ++c) {
                texture->m_pending[i + c] =
                    static_cast<uint8_t>((texture->m_pending[i + c] * a + 127) / 255);
            }
        }
    }
    texture->autorelease();
    return texture;
}

Texture* Texture::createStandIn(int width, int height) {
    Texture* texture = new Texture();
    texture->m_width = width;
    texture->m_height = height;
    texture->m_standIn = true;
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithGLName(uint32_t glName, int width, int height, bool ownsName) {
    Texture* texture = new Texture();
    texture->m_width = width;
    texture->m_height = height;
    texture->m_glName = glName;
    texture->m_ownsName = ownsName;
    texture->autorelease();
    return texture;
}

Texture::~Texture() = default;

void Texture::setFilter(TextureFilter filter) {
    if (filter != m_filter) {
        m_filter = filter;
        m_filterDirty = true;
    }
}

uint32_t Texture::bind() { return m_glName; }

}  // namespace engine
