// Batches textured quads and draws them with OpenGL ES 2.
//
// Alpha convention: every texture holds premultiplied alpha, vertex colours are premultiplied
// by the renderer, and the default blend function is (one, one minus source alpha).
//
// Quads arrive in world design points and are taken to clip space on the CPU by the current
// projection: the design size of the frame, or the size of the render target being drawn
// into. Consecutive quads with the same texture, program state and blend function go out in
// one draw call; a change of any of them, a full buffer, a render target switch or flush()
// sends what is queued.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ProgramState.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/Texture.h"

namespace engine {

// One corner of a quad: a position in world design points, a colour (straight alpha), and a
// texture coordinate (0..1, v = 0 at the top row of the picture).
struct QuadVertex {
    Point position;
    Color4B color;
    float u = 0.f;
    float v = 0.f;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    QuadVertex corners[4];
};

class Renderer {
public:
    // Quads queued before the buffer is sent in any case (less where the driver takes fewer).
    static constexpr size_t kMaxQueuedQuads = 65536;

    // Draws with GLES2 in whatever context is current when drawing happens.
    Renderer();
    explicit Renderer(std::unique_ptr<RenderDriver> driver);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame: the viewport (pixels from the bottom-left of the framebuffer), the
    // whole framebuffer cleared, the projection set to the design size, the draw count reset.
    void beginFrame(const Rect& viewport, const Size& designSize, const Color4F& clearColor);
    // Draws everything still queued.
    void endFrame();

    // Queues a quad; `texture` nullptr draws the vertex colour, `programState` nullptr uses
    // the default program.
    void submitQuad(const Quad& quad, Texture* texture, ProgramState* programState,
                    const BlendFunc& blend);
    // Draws everything queued now.
    void flush();

    // Drawing goes to the framebuffer, with the target's size as viewport and projection,
    // until the matching pop; targets nest.
    void pushRenderTarget(uint32_t framebuffer, int width, int height);
    void popRenderTarget();
    bool isDrawingIntoTarget() const { return !m_targetStack.empty(); }
    // Clears the framebuffer drawn into now, after drawing what is queued.
    void clear(const Color4F& color);

    const Size& getProjectionSize() const { return m_projection; }
    // Draw calls since the frame began.
    unsigned getDrawCallCount() const { return m_drawCalls; }
    // The 1x1 white texture that untextured quads (colour layers) are drawn with.
    Texture* getWhiteTexture() const { return m_whiteTexture.get(); }
    RenderDriver& getDriver() { return *m_driver; }

private:
    struct TargetState {
        uint32_t framebuffer;
        Rect viewport;
        Size projection;
    };

    void applyViewport();

    std::unique_ptr<RenderDriver> m_driver;
    RefPtr<Texture> m_whiteTexture;
    Rect m_viewport;
    Size m_projection{1.f, 1.f};
    std::vector<TargetState> m_targetStack;
    unsigned m_drawCalls = 0;

    std::vector<ClipVertex> m_vertices;
    RefPtr<Texture> m_batchTexture;
    RefPtr<ProgramState> m_batchState;
    uint64_t m_batchStateVersion = 0;
    BlendFunc m_batchBlend;
    // The batch's uniform values as they were when it began, so a later change of the state
    // does not reach quads queued before it.
    std::vector<ProgramUniform> m_batchUniforms;
};

}  // namespace engine
