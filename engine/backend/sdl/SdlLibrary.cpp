/*
 * Opens the two libraries at run time and fills one table with the address of every listed
 * function, in a single attempt per process. load() must have returned true before the pointers
 * from functions() are called. The define keeps the header's renaming macros off here, so the
 * listed names can serve as plain field names.
 */
#define YUMBELLE_SDL_LIBRARY_SOURCE
#include "engine/backend/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/base/Log.h"

namespace engine::sdl {

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

Functions s_functions;
bool s_loaded = false;

void* openLibrary(const char* name) {
    // RTLD_NOW resolves the library's functions at once, so one that can't be resolved fails here
    // and not in the middle of a run.
    void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        logError("SDL: cannot load %s: %s", name, ::dlerror());
    return handle;
}

template <typename Pointer>
bool take(void* library, const char* libraryName, const char* name, Pointer& pointer) {
    pointer = reinterpret_cast<Pointer>(::dlsym(library, name));
    if (!pointer)
        logError("SDL: %s has no %s", libraryName, name);
    return pointer != nullptr;
}

bool loadOnce() {
    // The libraries stay loaded for the life of the process: SDL keeps threads and handlers of
    // its own that must not outlive its code.
    void* sdl = openLibrary(kSdlLibrary);
    if (!sdl)
        return false;
    void* mixer = openLibrary(kMixerLibrary);
    if (!mixer)
        return false;
    Functions functions;
    bool complete = true;
// take() stands before the && so that it runs even after a failure, and each missing function gets
// its own log line.
#define YUMBELLE_SDL_TAKE(name) \
    complete = take(sdl, kSdlLibrary, #name, functions.name) && complete;
#define YUMBELLE_MIXER_TAKE(name) \
    complete = take(mixer, kMixerLibrary, #name, functions.name) && complete;
    YUMBELLE_SDL_FUNCTIONS(YUMBELLE_SDL_TAKE)
    YUMBELLE_MIXER_FUNCTIONS(YUMBELLE_MIXER_TAKE)
#undef YUMBELLE_SDL_TAKE
#undef YUMBELLE_MIXER_TAKE
    if (!complete)
        return false;
    // Published only when complete, so a partly filled table is never seen outside.
    s_functions = functions;
    return true;
}

}  // namespace

bool load() {
    static std::once_flag once;
    // Threads that arrive during the first call wait here until it has finished.
    std::call_once(once, [] { s_loaded = loadOnce(); });
    return s_loaded;
}

const Functions& functions() {
    return s_functions;
}

}  // namespace engine::sdl
