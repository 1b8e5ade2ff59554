/*
 * Records uniform values by name for a program; nothing is sent to GL here. The setters go through
 * uniformFor, which finds or appends the entry and raises the version. The renderer compares that
 * version with the one its batch began with and copies the list when a new batch starts.
 */
#include "engine/render/ProgramState.h"

#include "engine/base/Log.h"
#include "engine/render/GLErrors.h"

namespace engine {

namespace {
constexpr int kMaxTextureUnits = 8;
}

ProgramState* ProgramState::create(Program* program) {
    if (!program) {
        logError("ProgramState: no program");
        return nullptr;
    }
    ProgramState* state = new ProgramState();
    state->m_program = program;
    state->autorelease();
    return state;
}

ProgramState::~ProgramState() = default;

// The reference points into m_uniforms and a later append may move the entries, so write through
// it at once and do not keep it.
ProgramUniform& ProgramState::uniformFor(const std::string& name, ProgramUniform::Kind kind) {
    // Raised even when the value set is the same as before, so that too ends the current batch.
    ++m_version;
    for (ProgramUniform& uniform : m_uniforms) {
        if (uniform.name == name) {
            uniform.kind = kind;
            return uniform;
        }
    }
    // Checked only when a name is first added with a context current; the value is kept either
    // way.
    if (currentGLContextId() != 0 && m_program->getUniformLocation(name) < 0) {
        logWarn("ProgramState: the program has no active uniform %s", name.c_str());
    }
    m_uniforms.push_back(ProgramUniform{name, kind, {0.f, 0.f}, 0, nullptr});
    return m_uniforms.back();
}

void ProgramState::setUniformFloat(const std::string& name, float value) {
    uniformFor(name, ProgramUniform::Kind::Float).values[0] = value;
}

void ProgramState::setUniformInt(const std::string& name, int value) {
    uniformFor(name, ProgramUniform::Kind::Int).intValue = value;
}

void ProgramState::setUniformVec2(const std::string& name, float x, float y) {
    ProgramUniform& uniform = uniformFor(name, ProgramUniform::Kind::Vec2);
    uniform.values[0] = x;
    uniform.values[1] = y;
}

void ProgramState::setUniformTexture(const std::string& name, int unit, Texture* texture) {
    // Rejected before uniformFor, so a bad unit changes neither the values nor the version.
    if (unit < 0 || unit >= kMaxTextureUnits) {
        logError("ProgramState: texture unit %d for %s is out of 0..%d", unit, name.c_str(),
                 kMaxTextureUnits - 1);
        return;
    }
    ProgramUniform& uniform = uniformFor(name, ProgramUniform::Kind::Sampler);
    uniform.intValue = unit;
    uniform.texture = texture;
}

const ProgramUniform* ProgramState::findUniform(const std::string& name) const {
    for (const ProgramUniform& uniform : m_uniforms) {
        if (uniform.name == name) {
            return &uniform;
        }
    }
    return nullptr;
}

}  // namespace engine
