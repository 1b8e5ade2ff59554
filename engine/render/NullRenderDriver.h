// A driver that draws nothing: for walking the scene and building the quads without a GPU, and
// as the base of a driver that records only the calls it overrides. It keeps what GPU objects
// it is asked for (a texture's size and pixels, which texture a framebuffer draws into), so
// texture, render-target and read-back code runs without a GL context: a clear fills the
// bound framebuffer's texture and a read gives its pixels back; drawing changes nothing.
#pragma once

#include <unordered_map>

#include "engine/render/RenderDriver.h"

namespace engine {

class NullRenderDriver : public RenderDriver {
public:
    explicit NullRenderDriver(size_t maxQuadsPerDraw = 1024);

    void resetState() override {}
    void setViewport(int, int, int, int) override {}
    void clear(const Color4F& color) override;
    void setScissor(int, int, int, int) override {}
    void disableScissor() override {}
    uint32_t getFramebuffer() override { return m_framebuffer; }
    void bindFramebuffer(uint32_t framebuffer) override { m_framebuffer = framebuffer; }
    void draw(const DrawCommand&) override {}
    size_t getMaxQuadsPerDraw() const override { return m_maxQuadsPerDraw; }

    uint32_t getContextId() const override { return m_contextId; }
    uint32_t createTexture(int width, int height, const uint8_t* pixels,
                           TextureFilter filter) override;
    void setTextureFilter(uint32_t texture, TextureFilter filter) override;
    void deleteTexture(uint32_t texture) override;
    std::vector<uint8_t> readTexturePixels(uint32_t texture, int width, int height) override;
    uint32_t createProgram(const std::string& vertexSource,
                           const std::string& fragmentSource) override;
    int getUniformLocation(uint32_t program, const std::string& name) override;
    void deleteProgram(uint32_t program) override;
    uint32_t createFramebuffer(uint32_t texture) override;
    void deleteFramebuffer(uint32_t framebuffer) override;
    std::vector<uint8_t> readPixels(uint32_t framebuffer, int x, int y, int width,
                                    int height) override;

    // Every object goes, as with a lost GL context, and objects are made in a new context.
    void loseContext();
    // Objects alive now, for leak checks: textures, programs and framebuffers together.
    size_t getObjectCount() const {
        return m_textures.size() + m_programs.size() + m_framebuffers.size();
    }
    // The filter last set on the texture (Linear for an unknown one).
    TextureFilter getTextureFilter(uint32_t texture) const;

private:
    struct TextureObject {
        int width = 0;
        int height = 0;
        TextureFilter filter = TextureFilter::Linear;
        std::vector<uint8_t> pixels;
    };
    TextureObject* textureOf(uint32_t framebuffer);

    size_t m_maxQuadsPerDraw;
    uint32_t m_contextId;
    uint32_t m_nextName = 1;
    uint32_t m_framebuffer = 0;
    std::unordered_map<uint32_t, TextureObject> m_textures;
    std::unordered_map<uint32_t, std::unordered_map<std::string, int>> m_programs;
    // Framebuffer name to texture name.
    std::unordered_map<uint32_t, uint32_t> m_framebuffers;
};

}  // namespace engine
