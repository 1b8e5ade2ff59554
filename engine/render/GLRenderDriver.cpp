/*
 * Turns quad batches into OpenGL ES 2 calls and makes, reads and deletes the GL objects they use.
 * A draw goes through prepareDraw, which first has ensureResources build the buffers and built-in
 * programs for the current context, then selects program, texture, uniforms and blend, streams the
 * vertices and leaves the indexed call to draw or drawInRects. The driver remembers the program,
 * blend and scissor it last set, so code that changes these behind its back must restore them or
 * be followed by resetState. With no current context, the public calls that touch GL do nothing or
 * return 0, -1 or an empty result.
 */
#include "engine/render/GLRenderDriver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Corners bottom-left, bottom-right, top-left, top-right: two triangles a quad.
template <typename Index>
void uploadQuadIndices(size_t quads) {
    // Index must be the type that m_indexType names, and the index buffer must already be bound,
    // since the upload goes to whatever GL_ELEMENT_ARRAY_BUFFER holds.
    std::vector<Index> indices(quads * 6);
    for (size_t quad = 0; quad < quads; ++quad) {
        // Quad 1 gets 4, 5, 6 and 6, 5, 7: both triangles share the edge 5-6 and wind the same
        // way. With 16-bit indices the last quad, 16383, starts at 65532 and ends at 65535, the
        // largest value the type holds, so kMaxQuads16 cannot grow.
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
        // The AND of the four bytes is 0xFF only when each of them is: 255, 255, 255, 254 gives
        // 0xFE and ends the scan. One tinted or translucent vertex is enough to need the
        // colour-multiplying program.
        if ((v.r & v.g & v.b & v.a) != 0xFF) {
            return false;
        }
    }
    return true;
}

// The log of a shader or a program, which GL reads through separate calls; isProgram must match
// the kind of object.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports includes the terminating zero, so 1 also means an empty log.
    if (length <= 1) {
        return "(no log)";
    }
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string result(text.data());
    // Trailing newlines and spaces are cut so that the log ends cleanly inside the caller's own
    // message.
    while (!result.empty() && (result.back() == '\n' || result.back() == ' ')) {
        result.pop_back();
    }
    return result;
}

// Returns a shader the caller must delete, or 0 after logging why; a shader that fails to compile
// is deleted here.
GLuint compileShader(GLenum type, const std::string& source) {
    const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
    GLuint shader = glCreateShader(type);
    if (!shader) {
        logError("Program: cannot create a %s shader", stage);
        return 0;
    }
    const char* text = source.c_str();
    // A null length array tells GL that the source ends at its zero byte, which c_str() provides.
    GL_CALL(glShaderSource(shader, 1, &text, nullptr));
    GL_CALL(glCompileShader(shader));
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        logError("Program: the %s shader does not compile: %s", stage,
                 infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The name of the linked program, 0 with the compiler's or linker's log.
GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) {
        return 0;
    }
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        // The vertex shader already compiled, so it has to be released on this way out too.
        glDeleteShader(vertex);
        return 0;
    }
    GLuint name = glCreateProgram();
    GL_CALL(glAttachShader(name, vertex));
    GL_CALL(glAttachShader(name, fragment));
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
    // Fixing them here lets prepareDraw use the same three locations for whichever program is in
    // use, without asking each one.
    GL_CALL(glBindAttribLocation(name, Program::kPositionAttribute, "a_position"));
    GL_CALL(glBindAttribLocation(name, Program::kColorAttribute, "a_color"));
    GL_CALL(glBindAttribLocation(name, Program::kTexCoordAttribute, "a_texCoord"));
    GL_CALL(glLinkProgram(name));
    // The program keeps what it needs; the shader objects can go.
    glDetachShader(name, vertex);
    glDetachShader(name, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        logError("Program: the shaders do not link: %s", infoLog(name, true).c_str());
        glDeleteProgram(name);
        return 0;
    }
    return name;
}

// The framebuffer bound now.
GLuint boundFramebuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

GLint glFilter(TextureFilter filter) {
    return filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
}

}  // namespace

void GLRenderDriver::drawWholeTexture(uint32_t program, uint32_t texture, int width, int height) {
    if (currentGLContextId() == 0) {
        return;
    }
    // The state is asked of GL rather than taken from the driver's members, because another driver
    // object may have set it.
    GLint oldProgram = 0, arrayBuffer = 0, oldTexture = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    // Unit 0 is selected before the texture query, since GL_TEXTURE_BINDING_2D reports the binding
    // of the active unit, and unit 0 is the one replaced below.
    GL_CALL(glActiveTexture(GL_TEXTURE0));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

    GL_CALL(glViewport(0, 0, width, height));
    GL_CALL(glDisable(GL_BLEND));
    GL_CALL(glDisable(GL_SCISSOR_TEST));
    GL_CALL(glUseProgram(program));
    GL_CALL(glBindTexture(GL_TEXTURE_2D, texture));
    const GLint sampler = glGetUniformLocation(program, "u_picture");
    if (sampler >= 0) {
        GL_CALL(glUniform1i(sampler, 0));
    }
    // With no array buffer bound, glVertexAttribPointer takes corners as an address in client
    // memory; with one bound, it would be read as an offset into that buffer.
    GL_CALL(glBindBuffer(GL_ARRAY_BUFFER, 0));
    // Clip-space corners in strip order: bottom-left, bottom-right, top-left, top-right. Four
    // vertices make the two triangles that cover the viewport.
    static const float corners[8] = {-1.f, -1.f, 1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
    GL_CALL(glEnableVertexAttribArray(Program::kPositionAttribute));
    GL_CALL(glVertexAttribPointer(Program::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, 0, corners));
    GL_CALL(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));

    GL_CALL(glUseProgram(static_cast<GLuint>(oldProgram)));
    GL_CALL(glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer)));
    GL_CALL(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture)));
    GL_CALL(glViewport(viewport[0], viewport[1], viewport[2], viewport[3]));
    // Blending and scissoring were turned off above, so only the ones that were on need a call.
    // This also keeps m_blendOff and m_scissorEnabled true to GL.
    if (blend) {
        GL_CALL(glEnable(GL_BLEND));
    }
    if (scissor) {
        GL_CALL(glEnable(GL_SCISSOR_TEST));
    }
}

GLRenderDriver::~GLRenderDriver() {
    // GL names mean something only in the context that made them. If that context is gone or
    // another is current, the same numbers could belong to other objects, so nothing is deleted.
    if (m_contextId != 0 && m_contextId == currentGLContextId()) {
        deleteOwnObjects();
    }
}

void GLRenderDriver::deleteOwnObjects() {
    GLuint buffers[2] = {m_vertexBuffer, m_indexBuffer};
    GL_CALL(glDeleteBuffers(2, buffers));
    for (OwnProgram* program : {&m_defaultProgram, &m_textureOnlyProgram}) {
        if (program->name) {
            GL_CALL(glDeleteProgram(program->name));
        }
        *program = OwnProgram{};
    }
}

// On a failed link the result keeps name 0 and sampler location -1, which callers test for.
GLRenderDriver::OwnProgram GLRenderDriver::makeOwnProgram(const char* fragmentSource) {
    OwnProgram program;
    program.name = linkProgram(Program::standardVertexSource(), fragmentSource);
    if (program.name) {
        program.quadTexture = glGetUniformLocation(program.name, Program::kQuadTextureUniform);
    }
    return program;
}

bool GLRenderDriver::ensureResources() {
    const uint32_t context = currentGLContextId();
    if (context == 0) {
        // Logged once per driver, as drawing without a context would otherwise repeat the message
        // for each draw.
        if (!m_warnedNoContext) {
            logError("GLRenderDriver: no GL context; drawing is dropped");
            m_warnedNoContext = true;
        }
        return false;
    }
    // Both must hold: the objects belong to this context, and the default program was built in it.
    if (context == m_contextId && m_defaultProgram.name) {
        return true;
    }
    // A new context (the old one went): every GL object is made again.
    m_contextId = context;
    // The old names are forgotten, not deleted, because they belong to another context. The cached
    // program and blend go with them, or the first draw could skip calls the new context has never
    // received.
    m_defaultProgram = OwnProgram{};
    m_textureOnlyProgram = OwnProgram{};
    m_currentProgram = 0;
    m_currentBlend = BlendFunc{0xFFFFFFFFu, 0xFFFFFFFFu};
    GLuint buffers[2] = {0, 0};
    GL_CALL(glGenBuffers(2, buffers));
    m_vertexBuffer = buffers[0];
    m_indexBuffer = buffers[1];
    // glGetString may return null, in which case the 16-bit path is taken, which GLES2 always
    // supports.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool wideIndices =
        extensions && std::strstr(extensions, "GL_OES_element_index_uint") != nullptr;
    // The quad limit, the index type and the uploaded indices must change together: glDrawElements
    // reads the buffer by m_indexType, and prepareDraw checks batches against m_maxQuads.
    m_maxQuads = wideIndices ? kMaxQuads32 : kMaxQuads16;
    m_indexType = wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer));
    if (wideIndices) {
        uploadQuadIndices<uint32_t>(m_maxQuads);
    } else {
        uploadQuadIndices<uint16_t>(m_maxQuads);
    }
    m_defaultProgram = makeOwnProgram(Program::defaultFragmentSource());
    if (!m_defaultProgram.name) {
        logError("GLRenderDriver: the default program cannot be built");
        m_contextId = 0;
        return false;
    }
    // This one may fail without stopping the driver: prepareDraw uses the default program when the
    // variant has no name.
    m_textureOnlyProgram = makeOwnProgram(Program::textureOnlyFragmentSource());
    applyFixedState();
    return true;
}

// Also makes the next draw send its program and blend again, whatever other code left set in GL.
void GLRenderDriver::resetState() {
    // Making the resources here tells the renderer the real size of a draw call before it
    // queues the frame's first quad.
    if (ensureResources()) {
        applyFixedState();
    }
}

// Puts GL into the state that draws assume and sets the matching members with it; changing one
// without the other would make later calls be skipped wrongly.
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
    // No blend factor has this value, so the next draw's blend always differs and is sent.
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
    // Puts back the scissor switch from the driver's own record; the rectangle itself was not
    // touched.
    if (m_scissorEnabled) {
        GL_CALL(glEnable(GL_SCISSOR_TEST));
    }
}

// Unlike clear, leaves the scissor as it is, so only the pixels inside it change when it is on.
void GLRenderDriver::clearInsideScissor(const Color4F& color) {
    if (currentGLContextId() == 0) {
        return;
    }
    GL_CALL(glClearColor(color.r, color.g, color.b, color.a));
    GL_CALL(glClear(GL_COLOR_BUFFER_BIT));
}

void GLRenderDriver::setScissor(int x, int y, int width, int height) {
    if (currentGLContextId() == 0) {
        return;
    }
    // GL rejects a negative size and would keep the previous rectangle. Clamping it to 0 gives an
    // empty rectangle, where nothing is drawn.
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
    return currentGLContextId() == 0 ? 0 : boundFramebuffer();
}

void GLRenderDriver::bindFramebuffer(uint32_t framebuffer) {
    if (currentGLContextId() != 0) {
        GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    }
}

// The program must already be in use, because glUniform calls write to the current program;
// prepareDraw sees to that before calling.
void GLRenderDriver::applyUniforms(Program& program, const std::vector<ProgramUniform>& uniforms) {
    bool changedUnit = false;
    for (const ProgramUniform& uniform : uniforms) {
        const int location = program.getUniformLocation(uniform.name);
        // A location of -1 means the linked program has no such active uniform, so the value is
        // skipped.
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
                // For a sampler, intValue is the texture unit, so the unit is selected before
                // binding and the same number is written to the uniform. Unit 0 holds the quad's
                // own texture, which a sampler with intValue 0 replaces for this draw. A null
                // texture unbinds the unit.
                GL_CALL(glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.intValue)));
                GL_CALL(
                    glBindTexture(GL_TEXTURE_2D, uniform.texture ? uniform.texture->bind() : 0));
                GL_CALL(glUniform1i(location, uniform.intValue));
                changedUnit = true;
                break;
        }
    }
    if (changedUnit) {
        // Later code binds textures without choosing a unit, so unit 0 is made active again.
        GL_CALL(glActiveTexture(GL_TEXTURE0));
    }
}

void GLRenderDriver::draw(const DrawCommand& command) {
    if (prepareDraw(command)) {
        // Six indices a quad, read from the start of the bound index buffer: 10 quads draw 60
        // indices over 40 vertices.
        GL_CALL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.quadCount * 6),
                               m_indexType, nullptr));
    }
}

void GLRenderDriver::drawInRects(const DrawCommand& command, const ScissorRect* rects,
                                 size_t count) {
    // An empty list returns before any state is set or any vertices are uploaded.
    if (count == 0 || !prepareDraw(command)) {
        return;
    }
    // The program, texture, blend and vertices stay as they are: only the scissor moves.
    for (size_t i = 0; i < count; ++i) {
        // The scissor stays on at the last rectangle after the loop; a caller that wants another
        // one, or none, must set it.
        setScissor(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        GL_CALL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.quadCount * 6),
                               m_indexType, nullptr));
    }
}

bool GLRenderDriver::prepareDraw(const DrawCommand& command) {
    // A batch above the limit is dropped whole, not split, so callers keep to getMaxQuadsPerDraw.
    // Until the resources exist that limit is the 16-bit one, 16384.
    if (command.quadCount == 0 || command.quadCount > m_maxQuads || !ensureResources()) {
        return false;
    }
    uint32_t programName = 0;
    int quadTexture = -1;
    Program* program = command.program;
    if (program) {
        // This comes before the name and the uniform location are read, since remaking the program
        // may change both.
        if (!program->remakeIfLost()) {
            logError("GLRenderDriver: the program belongs to a GL context that is gone");
            return false;
        }
        programName = program->getGLName();
        quadTexture = program->getUniformLocation(Program::kQuadTextureUniform);
    } else {
        // The variant is chosen per batch, by its vertices alone; a command with its own program
        // never gets here, so its colours are not scanned.
        const OwnProgram& own =
            m_textureOnlyProgram.name && allOpaqueWhite(command.vertices, command.quadCount * 4)
                ? m_textureOnlyProgram
                : m_defaultProgram;
        programName = own.name;
        quadTexture = own.quadTexture;
    }
    // Consecutive batches with the same program skip glUseProgram. This relies on deleteProgram
    // and applyFixedState clearing the remembered name.
    if (programName != m_currentProgram) {
        GL_CALL(glUseProgram(programName));
        m_currentProgram = programName;
    }
    GL_CALL(glActiveTexture(GL_TEXTURE0));
    const uint32_t texture = command.texture ? command.texture->bind() : 0;
    // A picture whose file could not be read back became a stand-in as it was bound.
    if (texture == 0 && command.texture && command.texture->isStandIn()) {
        return false;
    }
    // Bound for each draw rather than cached, since createTexture, setTextureFilter and
    // deleteTexture also change the binding.
    GL_CALL(glBindTexture(GL_TEXTURE_2D, texture));
    if (quadTexture >= 0) {
        GL_CALL(glUniform1i(quadTexture, 0));
    }
    if (command.uniforms && program) {
        // Runs after the quad's texture is set, so the command's own uniforms have the last word.
        // Commands without their own program have their uniforms ignored.
        applyUniforms(*program, *command.uniforms);
    }
    if (command.blend != m_currentBlend) {
        // (one, zero) is blending off: the driver then need not read the framebuffer back.
        const bool off = command.blend == BlendFunc::disable();
        // The on/off switch is tracked apart from the factors, so going from one blending pair to
        // another sends only glBlendFunc. Going from off back to an earlier pair sends both, as
        // m_currentBlend then holds the off pair.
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
    // Each draw replaces the buffer's whole contents, so its vertices start at 0, as the fixed
    // indices expect. GL copies the data during the call, and the command's array is not needed
    // afterwards.
    GL_CALL(glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(command.quadCount * 4 * sizeof(ClipVertex)),
                         command.vertices, GL_STREAM_DRAW));
    GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer));
    const auto stride = static_cast<GLsizei>(sizeof(ClipVertex));
    GL_CALL(glEnableVertexAttribArray(Program::kPositionAttribute));
    GL_CALL(glEnableVertexAttribArray(Program::kColorAttribute));
    GL_CALL(glEnableVertexAttribArray(Program::kTexCoordAttribute));
    // With m_vertexBuffer bound, the pointers are byte offsets into each vertex. They are set for
    // every draw because drawWholeTexture points the position attribute elsewhere.
    GL_CALL(glVertexAttribPointer(Program::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ClipVertex, x))));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0 and 51 as 0.2.
    GL_CALL(glVertexAttribPointer(Program::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offsetof(ClipVertex, r))));
    GL_CALL(glVertexAttribPointer(Program::kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ClipVertex, u))));
    return true;
}

}  // namespace engine

namespace engine {

// Flushing starts the queued commands without waiting for them; finishCommands below blocks until
// they are complete.
void GLRenderDriver::flushCommands() {
    if (currentGLContextId() != 0) {
        GL_CALL(glFlush());
    }
}

void GLRenderDriver::finishCommands() {
    if (currentGLContextId() != 0) {
        GL_CALL(glFinish());
    }
}

uint32_t GLRenderDriver::getContextId() const {
    return currentGLContextId();
}

// The caller owns the returned name and frees it with deleteTexture. Null pixels allocate the
// storage with undefined contents. The new texture stays bound on the active unit.
uint32_t GLRenderDriver::createTexture(int width, int height, const uint8_t* pixels,
                                       TextureFilter filter) {
    if (currentGLContextId() == 0) {
        return 0;
    }
    GLuint name = 0;
    GL_CALL(glGenTextures(1, &name));
    GL_CALL(glBindTexture(GL_TEXTURE_2D, name));
    // Rows are read as tightly packed whatever alignment was set before: three pixels take 12
    // bytes, which an alignment of 8 would step over as 16.
    GL_CALL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GL_CALL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels));
    // Any size is allowed in GLES2 only without mipmaps and with edge clamping.
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(filter)));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(filter)));
    return name;
}

void GLRenderDriver::setTextureFilter(uint32_t texture, TextureFilter filter) {
    if (currentGLContextId() == 0) {
        return;
    }
    GL_CALL(glBindTexture(GL_TEXTURE_2D, texture));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(filter)));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(filter)));
}

void GLRenderDriver::deleteTexture(uint32_t texture) {
    if (currentGLContextId() != 0) {
        GLuint name = texture;
        GL_CALL(glDeleteTextures(1, &name));
    }
}

// GLES2 cannot read a texture directly, so it is attached to a temporary framebuffer. The result
// is empty when that framebuffer cannot be made.
std::vector<uint8_t> GLRenderDriver::readTexturePixels(uint32_t texture, int width, int height) {
    const uint32_t framebuffer = createFramebuffer(texture);
    if (!framebuffer) {
        return {};
    }
    // A framebuffer's rows from the bottom are the texture's in the order it holds them.
    std::vector<uint8_t> pixels = readPixels(framebuffer, 0, 0, width, height);
    deleteFramebuffer(framebuffer);
    return pixels;
}

uint32_t GLRenderDriver::createProgram(const std::string& vertexSource,
                                       const std::string& fragmentSource) {
    return currentGLContextId() == 0 ? 0 : linkProgram(vertexSource, fragmentSource);
}

int GLRenderDriver::getUniformLocation(uint32_t program, const std::string& name) {
    return currentGLContextId() == 0 ? -1 : glGetUniformLocation(program, name.c_str());
}

void GLRenderDriver::deleteProgram(uint32_t program) {
    if (currentGLContextId() == 0) {
        return;
    }
    // GL may give a deleted name to a later program. If it were still remembered here, prepareDraw
    // would take the new program for the current one and skip glUseProgram.
    if (program == m_currentProgram) {
        m_currentProgram = 0;
    }
    GL_CALL(glDeleteProgram(program));
}

uint32_t GLRenderDriver::createFramebuffer(uint32_t texture) {
    if (currentGLContextId() == 0) {
        return 0;
    }
    // The caller's framebuffer binding is saved and restored, so making a target in the middle of
    // a frame does not redirect later draws.
    const GLuint previous = boundFramebuffer();
    GLuint framebuffer = 0;
    GL_CALL(glGenFramebuffers(1, &framebuffer));
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GL_CALL(
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0));
    // The status is that of the bound framebuffer, so it is read before the old binding returns.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("GLRenderDriver: the framebuffer of texture %u is incomplete (0x%04X)", texture,
                 status);
        GL_CALL(glDeleteFramebuffers(1, &framebuffer));
        return 0;
    }
    return framebuffer;
}

// Deletes only the framebuffer; the texture attached to it stays with its owner.
void GLRenderDriver::deleteFramebuffer(uint32_t framebuffer) {
    if (currentGLContextId() != 0) {
        GLuint name = framebuffer;
        GL_CALL(glDeleteFramebuffers(1, &name));
    }
}

std::vector<uint8_t> GLRenderDriver::readPixels(uint32_t framebuffer, int x, int y, int width,
                                                int height) {
    if (currentGLContextId() == 0 || width <= 0 || height <= 0) {
        return {};
    }
    // Widening before multiplying avoids int overflow: 30000 x 30000 x 4 is 3.6 billion, more than
    // a 32-bit int holds.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const GLuint previous = boundFramebuffer();
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    // Rows are written without padding, to match a buffer of exactly width x 4 bytes a row; a
    // larger alignment could write past its end.
    GL_CALL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    GL_CALL(glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()));
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, previous));
    return pixels;
}

}  // namespace engine
