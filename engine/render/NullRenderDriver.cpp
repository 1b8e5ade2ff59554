/*
 * Keeps GPU objects as entries in three maps: textures, programs, and framebuffers that link to a
 * texture by name. Clearing and reading back both follow that link through textureOf at the moment
 * of the call, so they work only while the texture is alive. Names of all three kinds come from
 * one counter that starts at 1, which leaves 0 for a refusal or for no framebuffer bound.
 */
#include "engine/render/NullRenderDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GLErrors.h"

namespace engine {

namespace {

uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

}  // namespace

NullRenderDriver::NullRenderDriver(size_t maxQuadsPerDraw)
    : m_maxQuadsPerDraw(maxQuadsPerDraw), m_contextId(nextGLContextId()) {}

// The name counter runs on, so a name kept from before the loss does not match an object made
// after it.
void NullRenderDriver::loseContext() {
    m_textures.clear();
    m_programs.clear();
    m_framebuffers.clear();
    m_framebuffer = 0;
    m_contextId = nextGLContextId();
}

// Null for framebuffer 0, which is not in the map, and for one whose texture is gone, since
// deleteTexture leaves the link in place.
NullRenderDriver::TextureObject* NullRenderDriver::textureOf(uint32_t framebuffer) {
    const auto found = m_framebuffers.find(framebuffer);
    if (found == m_framebuffers.end()) {
        return nullptr;
    }
    const auto texture = m_textures.find(found->second);
    return texture == m_textures.end() ? nullptr : &texture->second;
}

void NullRenderDriver::clear(const Color4F& color) {
    TextureObject* texture = textureOf(m_framebuffer);
    if (!texture) {
        return;
    }
    const uint8_t rgba[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (size_t i = 0; i < texture->pixels.size(); ++i) {
        texture->pixels[i] = rgba[i % 4];
    }
}

uint32_t NullRenderDriver::createTexture(int width, int height, const uint8_t* pixels,
                                         TextureFilter filter) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    TextureObject texture;
    texture.width = width;
    texture.height = height;
    texture.filter = filter;
    // Widened before multiplying, as 30000 by 30000 pixels take 3600000000 bytes, more than a
    // 32-bit int holds. Non-null pixels must supply that many.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (pixels) {
        texture.pixels.assign(pixels, pixels + bytes);
    } else {
        texture.pixels.assign(bytes, 0);
    }
    const uint32_t name = m_nextName++;
    m_textures.emplace(name, std::move(texture));
    return name;
}

void NullRenderDriver::setTextureFilter(uint32_t texture, TextureFilter filter) {
    const auto found = m_textures.find(texture);
    if (found != m_textures.end()) {
        found->second.filter = filter;
    }
}

TextureFilter NullRenderDriver::getTextureFilter(uint32_t texture) const {
    const auto found = m_textures.find(texture);
    return found == m_textures.end() ? TextureFilter::Linear : found->second.filter;
}

void NullRenderDriver::deleteTexture(uint32_t texture) {
    m_textures.erase(texture);
}

std::vector<uint8_t> NullRenderDriver::readTexturePixels(uint32_t texture, int width, int height) {
    const auto found = m_textures.find(texture);
    if (found == m_textures.end() || found->second.width != width ||
        found->second.height != height) {
        return {};
    }
    return found->second.pixels;
}

uint32_t NullRenderDriver::createProgram(const std::string&, const std::string&) {
    const uint32_t name = m_nextName++;
    // Indexing adds an empty uniform table, without which getUniformLocation would answer -1 for
    // this program.
    m_programs[name];
    return name;
}

// A new name takes the table's size before the insert, so the first gets 0 and the second 1. A
// known name keeps its number.
int NullRenderDriver::getUniformLocation(uint32_t program, const std::string& name) {
    const auto found = m_programs.find(program);
    if (found == m_programs.end()) {
        return -1;
    }
    // Every name asked for is in use, each at a place of its own.
    return found->second.emplace(name, static_cast<int>(found->second.size())).first->second;
}

void NullRenderDriver::deleteProgram(uint32_t program) {
    m_programs.erase(program);
}

uint32_t NullRenderDriver::createFramebuffer(uint32_t texture) {
    if (m_textures.find(texture) == m_textures.end()) {
        return 0;
    }
    const uint32_t name = m_nextName++;
    m_framebuffers.emplace(name, texture);
    return name;
}

void NullRenderDriver::deleteFramebuffer(uint32_t framebuffer) {
    m_framebuffers.erase(framebuffer);
    if (m_framebuffer == framebuffer) {
        m_framebuffer = 0;
    }
}

std::vector<uint8_t> NullRenderDriver::readPixels(uint32_t framebuffer, int x, int y, int width,
                                                  int height) {
    const TextureObject* texture = textureOf(framebuffer);
    if (!texture || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture->width ||
        y + height > texture->height) {
        return {};
    }
    // A texture a framebuffer draws into holds its rows bottom first, as a read gives them.
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Copied row by row because the area can be narrower than the texture. With a texture 4 wide,
    // x 1 and row 2 start at byte (2 * 4 + 1) * 4 = 36.
    for (int row = y; row < y + height; ++row) {
        const auto begin =
            texture->pixels.begin() + (static_cast<ptrdiff_t>(row) * texture->width + x) * 4;
        pixels.insert(pixels.end(), begin, begin + static_cast<ptrdiff_t>(width) * 4);
    }
    return pixels;
}

}  // namespace engine
