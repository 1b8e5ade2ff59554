#include "engine/render/GLErrors.h"

#include "engine/base/Log.h"
#include "engine/render/GL.h"

namespace engine {

namespace {
uint32_t g_currentContextId = 0;
uint32_t g_lastContextId = 0;
}  // namespace

uint32_t logPendingGLErrors(const char* file, const char* function, int line) {
    if (g_currentContextId == 0) {
        return 0;
    }
    uint32_t first = GL_NO_ERROR;
    // A lost context can report errors forever; a handful is all there is to say.
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        if (first == GL_NO_ERROR) {
            first = error;
        }
        logError("OpenGL error 0x%04X in %s %s %d", error, file, function, line);
    }
    return first;
}

uint32_t currentGLContextId() {
    return g_currentContextId;
}

void setCurrentGLContextId(uint32_t id) {
    g_currentContextId = id;
}

uint32_t nextGLContextId() {
    return ++g_lastContextId;
}

}  // namespace engine
