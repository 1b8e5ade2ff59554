// The one place the engine includes the GLES2 header, with the call-checking wrapper.
//
// GL_CALL(glFoo(...)) checks glGetError after the call and logs the call site when
// ENGINE_GL_CHECKS is defined (debug and test builds); in release it is the bare call.
#pragma once

#include <GLES2/gl2.h>

#include "engine/render/GLErrors.h"

#if defined(ENGINE_GL_CHECKS)
#define GL_CALL(call)                                            \
    do {                                                         \
        call;                                                    \
        ::engine::logPendingGLErrors(__FILE__, #call, __LINE__); \
    } while (0)
#else
#define GL_CALL(call) \
    do {              \
        call;         \
    } while (0)
#endif
