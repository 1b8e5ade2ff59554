#include "engine/render/GLRenderDriver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Corners bottom-left, bottom-right, top-left, top-right: two triangles a quad.
template <typename Index>
void uploadQuadIndices(size_t quads) {
    std::vector<Index> indices(quads * 6);
    for (size_t quad = 0; quad < quads; ++quad) {
        const auto first = static_cast<Index>(quad * 4);
        Index* out = &indices[quad * 6];
        out[0] = first;
        out[1] = static_cast<Index>(first + 1);
        out[2] = static_cast<Index>(first + 2);
        out[3] = static_cast<Index>(first + 2);
        out[4] = static_cast<Index>(first + 1);
        out[5] = static_cast<Index>(first + 3);
    }
    GL_CALL(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(Index)), indices.data(),
                         GL_STATIC_DRAW));
}

// Whether every vertex has the colour (255, 255, 255, 255), which multiplies a texel by one.
bool allOpaqueWhite(const ClipVertex* vertices, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ClipVertex& v = vertices[i];
        if ((v.r & v.g & v.b & v.a) != 0xFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

GLRenderDriver::~GLRenderDriver() {
    if (m_contextId != 0 && m_contextId == currentGLContextId()) {
        GLuint buffers[2] = {m_vertexBuffer, m_indexBuffer};
        GL_CALL(glDeleteBuffers(2, buffers));
    }
}

bool GLRenderDriver::ensureResources() {
    const uint32_t context = currentGLContextId();
    if (context == 0) {
        if (!m_warnedNoContext) {
            logError("GLRenderDriver: no GL context; drawing is dropped");
            m_warnedNoContext = true;
        }
        return false;
    }
    if (context == m_contextId && m_defaultProgram) {
        return true;
    }
    // A new context (the old one went): every GL object is made again.
    m_contextId = context;
    m_currentProgram = 0;
    m_currentBlend = BlendFunc{0xFFFFFFFFu, 0xFFFFFFFFu};
    GLuint buffers[2] = {0, 0};
    GL_CALL(glGenBuffers(2, buffers));
    m_vertexBuffer = buffers[0];
    m_indexBuffer = buffers[1];
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool wideIndices =
        extensions && std::strstr(extensions, "GL_OES_element_index_uint") != nullptr;
    m_maxQuads = wideIndices ? kMaxQuads32 : kMaxQuads16;
    m_indexType = wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer));
    if (wideIndices) {
        uploadQuadIndices<uint32_t>(m_maxQuads);
    } else {
        uploadQuadIndices<uint16_t>(m_maxQuads);
    }
    m_defaultProgram = Program::createWithFragmentSource(Program::defaultFragmentSource());
    if (!m_defaultProgram) {
        logError("GLRenderDriver: the default program cannot be built");
        m_contextId = 0;
        return false;
    }
    m_textureOnlyProgram = Program::createWithFragmentSource(Program::textureOnlyFragmentSource());
    applyFixedState();
    return true;
}

void GLRenderDriver::resetState() {
    // Making the resources here tells the renderer the real size of a draw call before it
    // queues the frame's first quad.
    if (ensureResources()) {
        applyFixedState();
    }
}

void GLRenderDriver::applyFixedState() {
    GL_CALL(glDisable(GL_DEPTH_TEST));
    GL_CALL(glDisable(GL_CULL_FACE));
    GL_CALL(glDisable(GL_SCISSOR_TEST));
    m_scissorEnabled = false;
    GL_CALL(glDisable(GL_STENCIL_TEST));
    GL_CALL(glEnable(GL_BLEND));
    m_blendOff = false;
    GL_CALL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    m_currentProgram = 0;
    m_currentBlend = BlendFunc{0xFFFFFFFFu, 0xFFFFFFFFu};
}

void GLRenderDriver::setViewport(int x, int y, int width, int height) {
    if (currentGLContextId() != 0) {
        GL_CALL(glViewport(x, y, width, height));
    }
}

void GLRenderDriver::clear(const Color4F& color) {
    if (currentGLContextId() == 0) {
        return;
    }
    GL_CALL(glClearColor(color.r, color.g, color.b, color.a));
    // GL clears only inside the scissor; a clear here covers the whole framebuffer.
    GL_CALL(glDisable(GL_SCISSOR_TEST));
    GL_CALL(glClear(GL_COLOR_BUFFER_BIT));
    if (m_scissorEnabled) {
        GL_CALL(glEnable(GL_SCISSOR_TEST));
    }
}

void GLRenderDriver::setScissor(int x, int y, int width, int height) {
    if (currentGLContextId() == 0) {
        return;
    }
    GL_CALL(glScissor(x, y, std::max(width, 0), std::max(height, 0)));
    GL_CALL(glEnable(GL_SCISSOR_TEST));
    m_scissorEnabled = true;
}

void GLRenderDriver::disableScissor() {
    m_scissorEnabled = false;
    if (currentGLContextId() != 0) {
        GL_CALL(glDisable(GL_SCISSOR_TEST));
    }
}

uint32_t GLRenderDriver::getFramebuffer() {
    if (currentGLContextId() == 0) {
        return 0;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<uint32_t>(bound);
}

void GLRenderDriver::bindFramebuffer(uint32_t framebuffer) {
    if (currentGLContextId() != 0) {
        GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    }
}

void GLRenderDriver::applyUniforms(Program& program, const std::vector<ProgramUniform>& uniforms) {
    bool changedUnit = false;
    for (const ProgramUniform& uniform : uniforms) {
        const int location = program.getUniformLocation(uniform.name);
        if (location < 0) {
            continue;
        }
        switch (uniform.kind) {
            case ProgramUniform::Kind::Float:
                GL_CALL(glUniform1f(location, uniform.values[0]));
                break;
            case ProgramUniform::Kind::Int:
                GL_CALL(glUniform1i(location, uniform.intValue));
                break;
            case ProgramUniform::Kind::Vec2:
                GL_CALL(glUniform2f(location, uniform.values[0], uniform.values[1]));
                break;
            case ProgramUniform::Kind::Sampler:
                GL_CALL(glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.intValue)));
                if (!uniform.texture || uniform.texture->bind() == 0) {
                    GL_CALL(glBindTexture(GL_TEXTURE_2D, 0));
                }
                GL_CALL(glUniform1i(location, uniform.intValue));
                changedUnit = true;
                break;
        }
    }
    if (changedUnit) {
        GL_CALL(glActiveTexture(GL_TEXTURE0));
    }
}

void GLRenderDriver::draw(const DrawCommand& command) {
    if (command.quadCount == 0 || command.quadCount > m_maxQuads || !ensureResources()) {
        return;
    }
    Program* program = command.program;
    if (!program) {
        program = m_textureOnlyProgram && allOpaqueWhite(command.vertices, command.quadCount * 4)
                      ? m_textureOnlyProgram.get()
                      : m_defaultProgram.get();
    }
    if (!program->remakeIfLost()) {
        logError("GLRenderDriver: the program belongs to a GL context that is gone");
        return;
    }
    if (program->getGLName() != m_currentProgram) {
        GL_CALL(glUseProgram(program->getGLName()));
        m_currentProgram = program->getGLName();
    }
    GL_CALL(glActiveTexture(GL_TEXTURE0));
    if (!command.texture || command.texture->bind() == 0) {
        // A picture whose file could not be read back became a stand-in as it was bound.
        if (command.texture && command.texture->isStandIn()) {
            return;
        }
        GL_CALL(glBindTexture(GL_TEXTURE_2D, 0));
    }
    const int quadTexture = program->getUniformLocation(Program::kQuadTextureUniform);
    if (quadTexture >= 0) {
        GL_CALL(glUniform1i(quadTexture, 0));
    }
    if (command.uniforms) {
        applyUniforms(*program, *command.uniforms);
    }
    if (command.blend != m_currentBlend) {
        // (one, zero) is blending off: the driver then need not read the framebuffer back.
        const bool off = command.blend == BlendFunc::disable();
        if (off != m_blendOff) {
            if (off) {
                GL_CALL(glDisable(GL_BLEND));
            } else {
                GL_CALL(glEnable(GL_BLEND));
            }
            m_blendOff = off;
        }
        if (!off) {
            GL_CALL(glBlendFunc(command.blend.src, command.blend.dst));
        }
        m_currentBlend = command.blend;
    }
    GL_CALL(glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer));
    GL_CALL(glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(command.quadCount * 4 * sizeof(ClipVertex)),
                         command.vertices, GL_STREAM_DRAW));
    GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer));
    const auto stride = static_cast<GLsizei>(sizeof(ClipVertex));
    GL_CALL(glEnableVertexAttribArray(Program::kPositionAttribute));
    GL_CALL(glEnableVertexAttribArray(Program::kColorAttribute));
    GL_CALL(glEnableVertexAttribArray(Program::kTexCoordAttribute));
    GL_CALL(glVertexAttribPointer(Program::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ClipVertex, x))));
    GL_CALL(glVertexAttribPointer(Program::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offsetof(ClipVertex, r))));
    GL_CALL(glVertexAttribPointer(Program::kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ClipVertex, u))));
    GL_CALL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.quadCount * 6), m_indexType,
                           nullptr));
}

}  // namespace engine
