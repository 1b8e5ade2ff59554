// The renderer's driver on OpenGL ES 2, and the one place the engine calls GL outside the
// context back ends' set-up: drawing with one streamed vertex buffer, a fixed index buffer of
// quads (32-bit where the context has them, so one call takes many more quads) and the default
// program, made on first use in the current context; and the textures, programs and
// framebuffers of the GPU objects. Default-program draws whose vertices are all opaque white
// use a variant without the vertex colour: the same pixels for less fragment work, which is
// most of a frame's cost where the GPU is the CPU. Object calls need only a current context,
// so a back end may use a driver of its own for its set-up and read-back.
#pragma once

#include "engine/render/RenderDriver.h"

namespace engine {

class GLRenderDriver : public RenderDriver {
public:
    // Quads one draw call can take with 16-bit indices (four vertices each), and with 32-bit.
    static constexpr size_t kMaxQuads16 = 16384;
    static constexpr size_t kMaxQuads32 = 65536;

    GLRenderDriver() = default;
    ~GLRenderDriver() override;

    void resetState() override;
    void setViewport(int x, int y, int width, int height) override;
    void clear(const Color4F& color) override;
    void clearInsideScissor(const Color4F& color) override;
    void setScissor(int x, int y, int width, int height) override;
    void disableScissor() override;
    uint32_t getFramebuffer() override;
    void bindFramebuffer(uint32_t framebuffer) override;
    void draw(const DrawCommand& command) override;
    void drawInRects(const DrawCommand& command, const ScissorRect* rects, size_t count) override;
    size_t getMaxQuadsPerDraw() const override { return m_maxQuads; }
    // Draws the texture over the whole of the bound framebuffer (width x height), unblended and
    // uncut, with a program whose a_position takes the corners in clip space; the state it
    // changes is put back, so another driver's idea of it holds.
    void drawWholeTexture(uint32_t program, uint32_t texture, int width, int height);
    void flushCommands() override;
    void finishCommands() override;

    uint32_t getContextId() const override;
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

private:
    // Sets up the command's program, texture, uniforms, blend and vertices; false when it draws
    // nothing.
    bool prepareDraw(const DrawCommand& command);
    // One of the driver's own programs: its name and where its quad texture is sampled.
    struct OwnProgram {
        uint32_t name = 0;
        int quadTexture = -1;
    };
    bool ensureResources();
    void applyFixedState();
    void applyUniforms(Program& program, const std::vector<ProgramUniform>& uniforms);
    OwnProgram makeOwnProgram(const char* fragmentSource);
    void deleteOwnObjects();

    uint32_t m_contextId = 0;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
    uint32_t m_indexType = 0;
    size_t m_maxQuads = kMaxQuads16;
    OwnProgram m_defaultProgram;
    // The texture-only variant of the default program; no name where it cannot be built.
    OwnProgram m_textureOnlyProgram;
    uint32_t m_currentProgram = 0;
    BlendFunc m_currentBlend{0xFFFFFFFFu, 0xFFFFFFFFu};
    bool m_scissorEnabled = false;
    bool m_blendOff = false;
    bool m_warnedNoContext = false;
};

}  // namespace engine
