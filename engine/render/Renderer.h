// Batches textured quads and draws them with OpenGL ES 2.
//
// Alpha convention: every texture holds premultiplied alpha, vertex colours are premultiplied
// by the renderer, and the default blend function is (one, one minus source alpha).
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class ProgramState;
class Texture;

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
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Queues a quad; `texture` nullptr draws the vertex colour, `programState` nullptr uses
    // the default program.
    void submitQuad(const Quad& quad, Texture* texture, ProgramState* programState,
                    const BlendFunc& blend);
    // Draws everything queued now.
    void flush();
};

}  // namespace engine
