// Reading back what was drawn into a framebuffer.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The RGBA bytes of the framebuffer's width x height pixels from its bottom-left corner, bottom
// row first, as drawn (premultiplied). The framebuffer is bound for the read and the binding
// before it is put back.
std::vector<uint8_t> readFramebufferPixels(uint32_t framebuffer, int width, int height);

}  // namespace engine
