#include "engine/render/Program.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GL.h"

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

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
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
    while (!result.empty() && (result.back() == '\n' || result.back() == ' ')) {
        result.pop_back();
    }
    return result;
}

GLuint compileShader(GLenum type, const std::string& source) {
    const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
    GLuint shader = glCreateShader(type);
    if (!shader) {
        logError("Program: cannot create a %s shader", stage);
        return 0;
    }
    const char* text = source.c_str();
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

namespace {

// The name of the linked program, 0 with the compiler's or linker's log.
GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) {
        return 0;
    }
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint name = glCreateProgram();
    GL_CALL(glAttachShader(name, vertex));
    GL_CALL(glAttachShader(name, fragment));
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

}  // namespace

Program* Program::createWithSources(const std::string& vertexSource,
                                    const std::string& fragmentSource) {
    if (currentGLContextId() == 0) {
        logError("Program: no GL context to compile in");
        return nullptr;
    }
    const GLuint name = linkProgram(vertexSource, fragmentSource);
    if (!name) {
        return nullptr;
    }
    Program* program = new Program();
    program->m_glName = name;
    program->m_contextId = currentGLContextId();
    program->m_vertexSource = vertexSource;
    program->m_fragmentSource = fragmentSource;
    program->autorelease();
    return program;
}

bool Program::remakeIfLost() {
    const uint32_t context = currentGLContextId();
    if (isUsable()) {
        return true;
    }
    if (context == 0 || context == m_failedContextId) {
        return false;
    }
    // The old name belongs to the context that went; locations are looked up again.
    m_glName = 0;
    m_uniformLocations.clear();
    const GLuint name = linkProgram(m_vertexSource, m_fragmentSource);
    if (!name) {
        m_failedContextId = context;
        return false;
    }
    m_glName = name;
    m_contextId = context;
    return true;
}

Program::~Program() {
    if (m_glName && isUsable()) {
        GL_CALL(glDeleteProgram(m_glName));
    }
}

bool Program::isUsable() const {
    return m_glName != 0 && m_contextId == currentGLContextId();
}

int Program::getUniformLocation(const std::string& name) {
    auto found = m_uniformLocations.find(name);
    if (found != m_uniformLocations.end()) {
        return found->second;
    }
    if (!isUsable()) {
        return -1;
    }
    const int location = glGetUniformLocation(m_glName, name.c_str());
    m_uniformLocations.emplace(name, location);
    return location;
}

}  // namespace engine
