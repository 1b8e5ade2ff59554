// A linked GLES2 shader program. Quads reach the vertex stage already in clip space, so the
// standard vertex stage only passes position, colour and texture coordinate through; the
// fragment stage is anything that reads the varyings v_fragmentColor and v_texCoord.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Program : public Ref {
public:
    // Vertex attributes, bound to these locations before linking.
    static constexpr uint32_t kPositionAttribute = 0;
    static constexpr uint32_t kColorAttribute = 1;
    static constexpr uint32_t kTexCoordAttribute = 2;
    // The sampler a fragment stage reads the quad's own texture from (texture unit 0).
    static constexpr const char* kQuadTextureUniform = "u_texture";

    static const char* standardVertexSource();
    // Texture times vertex colour: what sprites, layers and labels draw with.
    static const char* defaultFragmentSource();
    // The texture alone: the default stage for quads whose vertices are all opaque white,
    // where the product is the texture unchanged, with a multiply less for every pixel.
    static const char* textureOnlyFragmentSource();

    // Compiles the standard vertex stage with this fragment stage through the current driver
    // (GpuObjects::driver(), which needs a context); nullptr, with the compiler's or linker's
    // log, when it fails.
    static Program* createWithFragmentSource(const std::string& fragmentSource);
    static Program* createWithSources(const std::string& vertexSource,
                                      const std::string& fragmentSource);
    ~Program() override;

    uint32_t getGLName() const { return m_glName; }
    // Differs between any two programs made in the process.
    uint64_t getSerial() const { return m_serial; }
    // False once the context the program was made in is gone.
    bool isUsable() const;
    // In a context other than the one it was made in (the old one was lost): compiles and links
    // the same sources again, once per context; false with the log when it cannot or no
    // context is current. True at once for a usable program.
    bool remakeIfLost();
    // The uniform's location, -1 when the program has none of that name (or it is unused).
    int getUniformLocation(const std::string& name);

private:
    Program();

    uint64_t m_serial = 0;
    uint32_t m_glName = 0;
    uint32_t m_contextId = 0;
    // Kept to make the program again in a new context.
    std::string m_vertexSource;
    std::string m_fragmentSource;
    uint32_t m_failedContextId = 0;
    std::unordered_map<std::string, int> m_uniformLocations;
};

}  // namespace engine
