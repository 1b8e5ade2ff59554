/*
 * Builds shader programs through the current driver and ties each to the context it was made in. A
 * program keeps its sources, so remakeIfLost can build it again in a later context under the same
 * object and serial. The GL name counts only while the stored context id equals the current one,
 * which is what isUsable tests before the name is used or deleted.
 */
#include "engine/render/Program.h"

#include "engine/base/Log.h"
#include "engine/render/GpuObjects.h"
#include "engine/render/RenderDriver.h"

namespace engine {

namespace {

const char* const kStandardVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kDefaultFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// Leaves v_fragmentColor undeclared; a varying that the vertex stage writes and the fragment stage
// does not read still links.
const char* const kTextureOnlyFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

}  // namespace

const char* Program::standardVertexSource() {
    return kStandardVertex;
}

const char* Program::defaultFragmentSource() {
    return kDefaultFragment;
}

const char* Program::textureOnlyFragmentSource() {
    return kTextureOnlyFragment;
}

Program* Program::createWithFragmentSource(const std::string& fragmentSource) {
    return createWithSources(kStandardVertex, fragmentSource);
}

Program* Program::createWithSources(const std::string& vertexSource,
                                    const std::string& fragmentSource) {
    RenderDriver* driver = GpuObjects::driver();
    if (!driver || driver->getContextId() == 0) {
        logError("Program: no GL context to compile in");
        return nullptr;
    }
    const uint32_t name = driver->createProgram(vertexSource, fragmentSource);
    if (!name) {
        return nullptr;
    }
    // Made only once the driver has returned a name, so a failed compile leaves no object
    // registered with GpuObjects.
    Program* program = new Program();
    program->m_glName = name;
    program->m_contextId = driver->getContextId();
    program->m_vertexSource = vertexSource;
    program->m_fragmentSource = fragmentSource;
    program->autorelease();
    return program;
}

Program::Program() {
    static uint64_t s_lastSerial = 0;
    m_serial = ++s_lastSerial;
    GpuObjects::add(this);
}

bool Program::remakeIfLost() {
    const uint32_t context = GpuObjects::contextId();
    if (isUsable()) {
        return true;
    }
    // A failure is remembered by context: if the build fails in context 5, later calls there
    // return false without compiling, and context 6 gets a new try.
    if (context == 0 || context == m_failedContextId) {
        return false;
    }
    // The old name belongs to the context that went; locations are looked up again.
    m_glName = 0;
    m_uniformLocations.clear();
    const uint32_t name = GpuObjects::driver()->createProgram(m_vertexSource, m_fragmentSource);
    if (!name) {
        m_failedContextId = context;
        return false;
    }
    m_glName = name;
    m_contextId = context;
    return true;
}

Program::~Program() {
    GpuObjects::remove(this);
    // In another context the same number could name a different program, so a stale name is
    // dropped without a delete.
    if (m_glName && isUsable()) {
        GpuObjects::driver()->deleteProgram(m_glName);
    }
}

bool Program::isUsable() const {
    return m_glName != 0 && m_contextId == GpuObjects::contextId();
}

int Program::getUniformLocation(const std::string& name) {
    auto found = m_uniformLocations.find(name);
    if (found != m_uniformLocations.end()) {
        return found->second;
    }
    // This -1 is not cached, so the name can still be found after a remake. A -1 from the driver
    // is cached, which saves asking again for an absent uniform.
    if (!isUsable()) {
        return -1;
    }
    const int location = GpuObjects::driver()->getUniformLocation(m_glName, name);
    m_uniformLocations.emplace(name, location);
    return location;
}

}  // namespace engine
