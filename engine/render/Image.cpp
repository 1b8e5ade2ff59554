#include "engine/render/Image.h"

#include "engine/base/Log.h"

namespace engine {

Image* Image::createWithRGBAData(int width, int height, std::vector<uint8_t> pixels,
                                 bool premultipliedAlpha) {
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        logError("Image: %d x %d pixels do not match %zu bytes", width, height, pixels.size());
        return nullptr;
    }
    Image* image = new Image();
    image->m_width = width;
    image->m_height = height;
    image->m_premultipliedAlpha = premultipliedAlpha;
    image->m_pixels = std::move(pixels);
    image->autorelease();
    return image;
}

Image* Image::createEmpty() {
    Image* image = new Image();
    image->autorelease();
    return image;
}

}  // namespace engine
