/*
 * Copies a framebuffer's colour pixels into a new vector, borrowing the framebuffer binding for
 * the read.
 */
#include "engine/render/FramebufferPixels.h"

#include <cstddef>

#include "engine/render/GL.h"

namespace engine {

std::vector<uint8_t> readFramebufferPixels(uint32_t framebuffer, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    // Under an alignment of 8, a 3-pixel row of 12 bytes would be padded to 16 and overrun the
    // vector.
    GL_CALL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    GL_CALL(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()));
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
    return pixels;
}

}  // namespace engine
