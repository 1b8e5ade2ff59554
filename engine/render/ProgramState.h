// A shader program with the uniform values one node (or a group of nodes sharing the state)
// draws with. Nodes that share a state share its values; quads drawn with it batch together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Program.h"
#include "engine/render/Texture.h"

namespace engine {

struct ProgramUniform {
    enum class Kind { Float, Int, Vec2, Sampler };

    std::string name;
    Kind kind = Kind::Float;
    float values[2] = {0.f, 0.f};
    int intValue = 0;
    // For samplers: the unit `intValue` and the texture bound there.
    RefPtr<Texture> texture;
};

class ProgramState : public Ref {
public:
    // nullptr with a log line when there is no program.
    static ProgramState* create(Program* program);
    ~ProgramState() override;

    Program* getProgram() const { return m_program.get(); }

    void setUniformFloat(const std::string& name, float value);
    void setUniformInt(const std::string& name, int value);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec2(const std::string& name, const Point& value) {
        setUniformVec2(name, value.x, value.y);
    }
    void setUniformVec2(const std::string& name, const Size& value) {
        setUniformVec2(name, value.width, value.height);
    }
    // Binds the texture to the unit (0..7) and points the sampler at it. Unit 0 is where the
    // quad's own texture goes; a sampler there replaces it.
    void setUniformTexture(const std::string& name, int unit, Texture* texture);

    // nullptr when the uniform has not been set.
    const ProgramUniform* findUniform(const std::string& name) const;
    const std::vector<ProgramUniform>& getUniforms() const { return m_uniforms; }
    // Grows with every change, so the renderer knows when queued quads need the old values.
    uint64_t getVersion() const { return m_version; }

private:
    ProgramState() = default;
    ProgramUniform& uniformFor(const std::string& name, ProgramUniform::Kind kind);

    RefPtr<Program> m_program;
    std::vector<ProgramUniform> m_uniforms;
    uint64_t m_version = 0;
};

}  // namespace engine
