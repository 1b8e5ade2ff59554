// Batches textured quads and draws them with OpenGL ES 2.
//
// Alpha convention: every texture holds premultiplied alpha, vertex colours are premultiplied
// by the renderer, and the default blend function is (one, one minus source alpha).
//
// Quads arrive in world design points and are taken to clip space on the CPU by the current
// projection: the design size of the frame, or the size of the render target being drawn
// into. Consecutive quads with the same texture, program state, blend function and scissor
// make one run, and each run goes out in one draw call (split where the driver takes fewer
// quads a call).
//
// Runs are held back until a render target switch, a clear, flush() or the end of the frame:
// a quad that replaces every pixel of the framebuffer (drawn with blending off by the default
// program, unscissored, covering the whole viewport) hides everything held back before it in
// that framebuffer, so those runs are dropped unsent, and neither their draw calls nor their
// pixels are counted.
//
// Drawing only what changed: the frame's screen quads are held back until endFrame, recorded
// (FrameDamage.h) and compared with the last frame's. The framebuffer is taken to hold the last
// frame's picture (a framebuffer object, or a window buffer of age one), so a frame with no damage
// draws nothing (no clear, no draw call: wasLastFrameSkipped()), and a damaged one clears and
// draws only inside a few boxes around the damage, with the scissor: the same pixels as a full
// redraw. The whole frame is drawn (cleared first) when there is nothing to compare with: the
// first frame, a new viewport, design size, clear colour, framebuffer or GL context, a frame
// after invalidate(), an unknown buffer age, or full redraw asked for. Drawing into a render
// target, or a flush, while screen quads are held back draws the frame at once, whole, as its
// quads may sample the target before it changes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/FrameDamage.h"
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

// The quad of a width x height rectangle with its bottom-left corner at the origin, taken
// through `transform`, in one colour; u runs from u0 on the left to u1, and v0 is the top row.
Quad makeQuad(const AffineTransform& transform, float width, float height, const Color4B& color,
              float u0 = 0.f, float u1 = 1.f, float v0 = 0.f, float v1 = 1.f);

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
    // projection set to the design size, the draw count reset. The framebuffer is cleared to
    // the colour where it is drawn whole, inside the damage otherwise.
    void beginFrame(const Rect& viewport, const Size& designSize, const Color4F& clearColor);
    // Draws what the frame changed (everything on a full redraw).
    void endFrame();

    // Every frame drawn whole, cleared first (the reference a damaged frame must equal).
    void setFullRedraw(bool full) { m_fullRedraw = full; }
    bool isFullRedraw() const { return m_fullRedraw; }
    // Tints every box drawn again, for a developer to see the damage; the tint is drawn over
    // again in the next frame.
    void setShowDamage(bool show) { m_showDamage = show; }
    // What drawing a box of the damage again costs beside its pixels, counted in pixels; it
    // weighs merging boxes and drawing apart what an opaque quad hides. Tests of small frames
    // set it low, so their boxes go the ways a full screen's do.
    void setPassCost(int64_t pixels) { m_passCost = pixels; }
    // The next frame is drawn whole (the framebuffer's pixels are not the last frame's).
    void invalidate() { m_invalidated = true; }
    // How many frames ago the framebuffer's pixels were drawn (a window's buffer age): 1 for a
    // framebuffer that keeps its pixels (the default), 0 for unknown pixels; up to 4 is known.
    void setBufferAge(int age) { m_bufferAge = age; }
    // Told, before anything of a drawn frame is drawn, the boxes it will draw in (pixels from
    // the bottom-left of the framebuffer; the whole viewport on a full redraw).
    void setDamageListener(std::function<void(const std::vector<PixelBox>&)> listener) {
        m_damageListener = std::move(listener);
    }
    // Whether the last frame ended drew nothing at all.
    bool wasLastFrameSkipped() const { return m_lastFrameSkipped; }
    // The boxes the last frame ended drew in (empty when skipped).
    const std::vector<PixelBox>& getLastDamage() const { return m_lastDamage; }
    // The area of those boxes.
    uint64_t getLastDamagedPixels() const { return m_lastDamagedPixels; }

    // Queues a quad; `texture` nullptr draws the vertex colour, `programState` nullptr uses
    // the default program.
    void submitQuad(const Quad& quad, Texture* texture, ProgramState* programState,
                    const BlendFunc& blend);
    // Draws everything queued now (before reading pixels back, or before GL work of one's own),
    // and leaves the driver's scissor as the renderer's is.
    void flush();

    // Drawing goes to the framebuffer, with the target's size as viewport and projection,
    // until the matching pop; targets nest.
    void pushRenderTarget(uint32_t framebuffer, int width, int height);
    void popRenderTarget();
    bool isDrawingIntoTarget() const { return !m_targetStack.empty(); }
    // Clears the framebuffer drawn into now. The scissor does not limit a clear, so what is
    // queued for this framebuffer is dropped rather than drawn.
    void clear(const Color4F& color);

    // Until the matching pop, drawing is cut to the rectangle (world design points under the
    // current projection) and to every rectangle pushed before it in the same framebuffer. A
    // render target pushed meanwhile starts uncut and the cut comes back when it is popped.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    // Whether drawing into the current framebuffer is cut now.
    bool isScissorActive() const { return m_scissorStack.size() > m_scissorBase; }

    const Size& getProjectionSize() const { return m_projection; }
    // Draw calls sent since the frame began (runs dropped as hidden are not counted).
    unsigned getDrawCallCount() const { return m_drawCalls; }
    // Pixels asked of the GPU since the frame began: the screen area of every quad sent,
    // clipped to the viewport and scissor of the framebuffer it went to.
    uint64_t getPixelsDrawn() const { return m_pixelsDrawn; }
    // Wall time from beginFrame to endFrame of the last frame ended, in milliseconds.
    double getLastFrameDrawMs() const { return m_lastFrameDrawMs; }
    // The 1x1 white texture that untextured quads (colour layers) are drawn with; made again when
    // the GL context it was uploaded in is gone.
    Texture* getWhiteTexture() const { return m_whiteTexture.get(); }
    RenderDriver& getDriver() { return *m_driver; }

private:
    struct TargetState {
        uint32_t framebuffer;
        Rect viewport;
        Size projection;
        size_t scissorBase;
    };
    // Framebuffer pixels from the bottom-left.
    using PixelRect = RenderDriver::ScissorRect;
    // The scissor a run is drawn with; `active` false draws uncut.
    struct ScissorState {
        bool active = false;
        PixelRect rect{0, 0, 0, 0};
        bool operator==(const ScissorState& o) const {
            return active == o.active && (!active || rect == o.rect);
        }
        bool operator!=(const ScissorState& o) const { return !(*this == o); }
        // The scissor of exactly the box.
        static ScissorState around(const PixelBox& box) {
            return ScissorState{true, PixelRect{box.x, box.y, box.width, box.height}};
        }
        // What of the box this scissor lets through.
        PixelBox cut(const PixelBox& box) const {
            return active ? box.intersection(PixelBox{rect.x, rect.y, rect.width, rect.height})
                          : box;
        }
    };
    // Quads held back to go out in one draw call: m_vertices[firstVertex, +vertexCount).
    struct Run {
        RefPtr<Texture> texture;
        RefPtr<ProgramState> state;
        uint64_t stateVersion = 0;
        // The state's uniform values as they were when the run began, so a later change of
        // the state does not reach quads queued before it.
        std::vector<ProgramUniform> uniforms;
        BlendFunc blend;
        ScissorState scissor;
        size_t firstVertex = 0;
        size_t vertexCount = 0;
        uint64_t pixels = 0;
    };

    enum class FrameMode {
        // Outside beginFrame/endFrame.
        None,
        // Screen quads held back and recorded, drawn at the end inside the damage.
        Deferred,
        // Cleared and drawn as it goes, whole.
        Whole,
    };
    // The frame is drawn whole from here: the clear, then what is held back.
    void drawWholeFromHere();
    // Records a screen quad of the frame.
    void recordQuad(const ClipVertex* corners, Texture* texture, ProgramState* programState,
                    const BlendFunc& blend, const ScissorState& scissor);
    // The pixels the quad (clip-space corners) may touch, rounded outwards, in the viewport and
    // scissor.
    PixelBox quadBounds(const ClipVertex* corners) const;
    PixelBox viewportBox() const;
    // What must be drawn again this frame, or nothing with `whole` set for everything.
    std::vector<PixelBox> computeDamage(bool& whole);
    // Draws the held back runs again inside the box only. Where a quad is fully opaque over part
    // of the box, that part is drawn apart, from that quad on, as nothing before it shows there.
    void drawRunsInside(const PixelBox& box);
    // Draws the runs' quads from `firstQuad` on inside the box, cleared first unless that quad
    // covers the box, opaque.
    void drawPass(const PixelBox& box, size_t firstQuad, bool covered);
    // The command that draws the run's state with the given quads' vertices.
    static DrawCommand commandFor(const Run& run, const ClipVertex* vertices, size_t quadCount);
    // Draws the quad that covers the pass's box, opaque, around the opaque parts of the quads
    // drawn over it there: a pixel that one of them makes opaque is that quad's whatever was
    // under it. False, with nothing drawn, when no such part is worth the draws of the pieces.
    bool drawAroundHoles(const PixelBox& box, size_t quad);
    // The quad (index from `firstQuad` on) whose opaque part inside the box hides the most of
    // the quads before it (and of the clear, unless the box is covered already) for what its
    // passes cost, and that part; false when none is worth it or fits in `room` more passes.
    bool findOccluder(const PixelBox& box, size_t firstQuad, bool covered, size_t room,
                      size_t& occluder, PixelBox& inner);
    // The pixels every one of which the quad (clip-space corners) makes fully opaque, whatever
    // was under it: an upright quad of the default program at full opacity over the opaque
    // rectangle of its texture, with a blend that keeps such a source as it is; empty otherwise.
    PixelBox opaqueBounds(const ClipVertex* corners, const Texture* texture, bool defaultProgram,
                          const BlendFunc& blend) const;
    // The same for a turned (or slanted) quad of the usual texture corners: the largest upright
    // box about the centre of its opaque parallelogram.
    PixelBox turnedOpaqueBounds(const ClipVertex* corners, const Texture* texture) const;
    // The box of the framebuffer pixels whose centres lie inside the rectangle (framebuffer
    // pixels) by at least `margin`, in the viewport and scissor.
    PixelBox pixelsWithCentresInside(double pixelLeft, double pixelRight, double pixelBottom,
                                     double pixelTop, double margin) const;
    void tintDamage(const std::vector<PixelBox>& boxes);
    void endDrawnFrame(std::vector<PixelBox> damage);

    void applyViewport();
    ScissorState currentScissor() const;
    // Sets the driver's scissor when it differs from what was last set.
    void setDriverScissor(const ScissorState& scissor);
    // Sends every run held back, in order, then forgets them.
    void sendRuns();
    // Forgets every run held back without drawing it.
    void dropRuns();
    // The area in pixels of the quad (clip-space corners) inside the viewport and scissor.
    double coveredPixels(const ClipVertex* corners) const;
    // The same inside a rectangle of framebuffer pixels.
    double coveredPixelsInside(const ClipVertex* corners, double left, double bottom, double right,
                               double top) const;
    // Whether the quad (clip-space corners) covers every pixel of the viewport.
    bool coversViewport(const ClipVertex* corners) const;

    std::unique_ptr<RenderDriver> m_driver;
    RefPtr<Texture> m_whiteTexture;
    Rect m_viewport;
    Size m_projection{1.f, 1.f};
    std::vector<TargetState> m_targetStack;
    std::vector<PixelRect> m_scissorStack;
    // The first entry of m_scissorStack that belongs to the framebuffer drawn into now.
    size_t m_scissorBase = 0;
    unsigned m_drawCalls = 0;
    uint64_t m_pixelsDrawn = 0;
    std::chrono::steady_clock::time_point m_frameBegan;
    double m_lastFrameDrawMs = 0.0;

    // The vertices of every run held back, run after run.
    std::vector<ClipVertex> m_vertices;
    std::vector<Run> m_runs;
    // Whether the last run may take more quads (a scissor change ends it).
    bool m_runOpen = false;
    // The pixels each quad held back may touch, one per quad of m_vertices.
    std::vector<PixelBox> m_quadBounds;
    // The pixels each quad held back hides whatever was under them (opaqueBounds), one per quad;
    // worked out for the screen quads of a frame drawn by its damage only.
    std::vector<PixelBox> m_quadOpaque;
    // What findOccluder looks at: the quads that reach the box, and the area each hides in it
    // with its place in m_passQuads.
    std::vector<size_t> m_passQuads;
    std::vector<std::pair<int64_t, size_t>> m_occluders;
    // What drawAroundHoles leaves out of the quad under them.
    std::vector<PixelBox> m_holes;
    std::vector<PixelRect> m_pieceRects;

    FrameMode m_frameMode = FrameMode::None;
    Color4F m_clearColor;
    bool m_fullRedraw = false;
    bool m_showDamage = false;
    bool m_invalidated = false;
    int m_bufferAge = 1;
    // Drawing a box again costs about as much as 64 x 64 pixels more, beside its area: every run
    // that reaches it is sent again.
    int64_t m_passCost = 64 * 64;
    // This frame's screen quads, and the last frame's.
    FrameRecord m_record;
    FrameRecord m_lastRecord;
    bool m_lastRecordValid = false;
    // What the last frame was drawn with; a change of any draws the next one whole.
    Rect m_lastViewport;
    Size m_lastProjection;
    uint32_t m_lastFramebuffer = 0;
    uint32_t m_lastContext = 0;
    // The boxes drawn in by the frames before, the last one first, for buffers older than one.
    std::vector<std::vector<PixelBox>> m_damageHistory;
    // Tinted last frame: drawn over again.
    std::vector<PixelBox> m_tinted;
    std::function<void(const std::vector<PixelBox>&)> m_damageListener;
    // The frame's screen framebuffer and GL context as it began.
    uint32_t m_frameFramebuffer = 0;
    uint32_t m_frameContext = 0;
    // The damage of this frame alone, merged (kept for the tint).
    std::vector<PixelBox> m_trueDamage;
    bool m_lastFrameSkipped = false;
    std::vector<PixelBox> m_lastDamage;
    uint64_t m_lastDamagedPixels = 0;
    std::vector<bool> m_unmatchedBefore;
    std::vector<bool> m_unmatchedAfter;
    std::vector<ClipVertex> m_passVertices;

    // The scissor last set on the driver; unknown until the first frame resets its state.
    ScissorState m_driverScissor;
    bool m_driverScissorKnown = false;
};

}  // namespace engine
