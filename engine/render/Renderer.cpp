// Placeholder until the GL renderer lands: drops every quad.
#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;
void Renderer::submitQuad(const Quad&, Texture*, ProgramState*, const BlendFunc&) {}
void Renderer::flush() {}

}  // namespace engine
