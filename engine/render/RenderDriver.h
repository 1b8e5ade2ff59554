// The seam under the renderer: the few things it asks of the GPU. The GL driver does them with
// GLES2; a test can put a recording driver in its place to count and inspect draw calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class Program;
class Texture;
struct ProgramUniform;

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
    // Draws only inside the rectangle (pixels from the bottom-left of the bound framebuffer;
    // an empty one lets nothing through) until the scissor is set again or disabled.
    virtual void setScissor(int x, int y, int width, int height) = 0;
    virtual void disableScissor() = 0;
    virtual uint32_t getFramebuffer() = 0;
    virtual void bindFramebuffer(uint32_t framebuffer) = 0;
    virtual void draw(const DrawCommand& command) = 0;
    // The most quads one draw call can take.
    virtual size_t getMaxQuadsPerDraw() const = 0;
};

}  // namespace engine
