// The seam under the renderer and every GPU object: drawing, and the textures, programs and
// framebuffers it draws with, made, changed and deleted here. The GL driver does them with
// GLES2; the null driver keeps sizes and pixels so texture and render-target code runs without
// a GPU; a test can put a recording driver in their place to count and inspect calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class Program;
class Texture;
struct ProgramUniform;

enum class TextureFilter { Linear, Nearest };

// A vertex as the GPU takes it: clip-space position, premultiplied colour, texture coordinate.
struct ClipVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// One draw call: quads (four vertices each, in the corner order of Quad) with one texture,
// one program and one blend function.
struct DrawCommand {
    Texture* texture = nullptr;
    // nullptr: the driver's default program.
    Program* program = nullptr;
    // The program's uniform values as they were when the quads were queued; may be null.
    const std::vector<ProgramUniform>* uniforms = nullptr;
    BlendFunc blend;
    const ClipVertex* vertices = nullptr;
    size_t quadCount = 0;
};

class RenderDriver {
public:
    virtual ~RenderDriver() = default;

    // Puts the fixed pipeline state the renderer relies on back in place, the scissor off.
    virtual void resetState() = 0;
    virtual void setViewport(int x, int y, int width, int height) = 0;
    // Clears the whole bound framebuffer, whatever the scissor.
    virtual void clear(const Color4F& color) = 0;
    // Clears only inside the scissor set now (the whole framebuffer when it is off). A driver
    // that keeps no pixels may do nothing.
    virtual void clearInsideScissor(const Color4F& /*color*/) {}
    // Draws only inside the rectangle (pixels from the bottom-left of the bound framebuffer;
    // an empty one lets nothing through) until the scissor is set again or disabled.
    virtual void setScissor(int x, int y, int width, int height) = 0;
    virtual void disableScissor() = 0;
    virtual uint32_t getFramebuffer() = 0;
    virtual void bindFramebuffer(uint32_t framebuffer) = 0;
    virtual void draw(const DrawCommand& command) = 0;
    // Draws the command once inside each framebuffer rectangle, each the scissor in turn (the
    // last one stays set). A driver may set the command's state up once for all of them.
    struct ScissorRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const ScissorRect& o) const {
            return x == o.x && y == o.y && width == o.width && height == o.height;
        }
    };
    virtual void drawInRects(const DrawCommand& command, const ScissorRect* rects, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            setScissor(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
            draw(command);
        }
    }
    // The most quads one draw call can take.
    virtual size_t getMaxQuadsPerDraw() const = 0;
    // Sends the work asked for so far on its way (a frame with no swap to end it).
    virtual void flushCommands() {}
    // Waits until the work asked for so far is done (a benchmark's timing).
    virtual void finishCommands() {}

    // GPU objects. A driver that only records draw calls keeps the defaults: no context, so
    // no object is ever made through it.

    // The context GPU objects are made in now: names are only meaningful in the context that
    // made them, and a new context (the old one lost) has a new number. 0: there is none.
    virtual uint32_t getContextId() const { return 0; }

    // A width x height RGBA texture, clamped at its edges, from width * height * 4 bytes in
    // the order it holds its rows (null: undefined pixels); 0 when it cannot be made.
    virtual uint32_t createTexture(int, int, const uint8_t*, TextureFilter) { return 0; }
    virtual void setTextureFilter(uint32_t, TextureFilter) {}
    virtual void deleteTexture(uint32_t) {}
    // The texture's pixels in the order it holds its rows; empty when they cannot be read.
    virtual std::vector<uint8_t> readTexturePixels(uint32_t, int, int) { return {}; }

    // A program of the two stages with its vertex attributes at the locations Program names;
    // 0, with the compiler's or linker's log, when it cannot be built.
    virtual uint32_t createProgram(const std::string&, const std::string&) { return 0; }
    // -1 when the program has no uniform of that name in use.
    virtual int getUniformLocation(uint32_t, const std::string&) { return -1; }
    virtual void deleteProgram(uint32_t) {}

    // A framebuffer drawing into the texture; 0 with a log line when it is not complete.
    virtual uint32_t createFramebuffer(uint32_t) { return 0; }
    virtual void deleteFramebuffer(uint32_t) {}
    // The RGBA bytes of the rectangle (pixels from the framebuffer's bottom-left), bottom row
    // first, as drawn (premultiplied); the binding before the read is put back. Empty when the
    // framebuffer cannot be read.
    virtual std::vector<uint8_t> readPixels(uint32_t, int, int, int, int) { return {}; }
};

}  // namespace engine
