// The renderer's driver on OpenGL ES 2: one streamed vertex buffer, a fixed index buffer of
// quads (32-bit where the context has them, so one call takes many more quads), and the
// default program, made on first use in the current context. Default-program draws whose
// vertices are all opaque white use a variant without the vertex colour: the same pixels for
// less fragment work, which is most of a frame's cost where the GPU is the CPU.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Program.h"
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
    void setScissor(int x, int y, int width, int height) override;
    void disableScissor() override;
    uint32_t getFramebuffer() override;
    void bindFramebuffer(uint32_t framebuffer) override;
    void draw(const DrawCommand& command) override;
    size_t getMaxQuadsPerDraw() const override { return m_maxQuads; }

private:
    bool ensureResources();
    void applyFixedState();
    void applyUniforms(Program& program, const std::vector<ProgramUniform>& uniforms);

    uint32_t m_contextId = 0;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
    uint32_t m_indexType = 0;
    size_t m_maxQuads = kMaxQuads16;
    RefPtr<Program> m_defaultProgram;
    // The texture-only variant of the default program; null where it cannot be built.
    RefPtr<Program> m_textureOnlyProgram;
    uint32_t m_currentProgram = 0;
    BlendFunc m_currentBlend{0xFFFFFFFFu, 0xFFFFFFFFu};
    bool m_scissorEnabled = false;
    bool m_blendOff = false;
    bool m_warnedNoContext = false;
};

}  // namespace engine
