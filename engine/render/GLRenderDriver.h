// The renderer's driver on OpenGL ES 2: one streamed vertex buffer, a fixed index buffer of
// quads, and the default program, made on first use in the current context.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Program.h"
#include "engine/render/RenderDriver.h"

namespace engine {

class GLRenderDriver : public RenderDriver {
public:
    // Quads one draw call can take: four vertices each, indexed by 16-bit numbers.
    static constexpr size_t kMaxQuads = 16384;

    GLRenderDriver() = default;
    ~GLRenderDriver() override;

    void resetState() override;
    void setViewport(int x, int y, int width, int height) override;
    void clear(const Color4F& color) override;
    uint32_t getFramebuffer() override;
    void bindFramebuffer(uint32_t framebuffer) override;
    void draw(const DrawCommand& command) override;

private:
    bool ensureResources();
    void applyUniforms(Program& program, const std::vector<ProgramUniform>& uniforms);

    uint32_t m_contextId = 0;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
    RefPtr<Program> m_defaultProgram;
    uint32_t m_currentProgram = 0;
    BlendFunc m_currentBlend{0xFFFFFFFFu, 0xFFFFFFFFu};
    bool m_warnedNoContext = false;
};

}  // namespace engine
