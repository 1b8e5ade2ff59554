// GL error reporting and context identity for code that must not include a GL header.
#pragma once

#include <cstdint>

namespace engine {

// Logs every pending GL error as "OpenGL error 0x%04X in %s %s %d" (file, function, line) and
// clears them; returns the first error code, 0 when there was none or no context is current.
uint32_t logPendingGLErrors(const char* file, const char* function, int line);

// GL names are only meaningful in the context that made them. The context back end bumps this
// number whenever a context is created or destroyed, and GL objects remember the number they
// were made under, so a texture outliving its context never deletes a name in a newer one.
uint32_t currentGLContextId();
void setCurrentGLContextId(uint32_t id);
// A fresh id for a new context (never 0, which means "no context").
uint32_t nextGLContextId();

}  // namespace engine
