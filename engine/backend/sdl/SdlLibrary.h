// SDL2 and SDL2_mixer, opened when the window or the sound first needs them rather than linked:
// a headless run that never opens a window keeps their libraries (and the many the mixer's
// decoders and SDL's video drivers bring) out of the process's start and out of the search
// scope of every library loaded after it, the GL driver's included. They are opened with their
// own symbol scope.
//
// Include this after nothing else of SDL's, in the back end's sources only: it names each SDL
// function it uses after the loaded entry point, so the calls read as plain SDL calls.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine::sdl {

#define YUMBELLE_SDL_FUNCTIONS(X) \
    X(SDL_CreateWindow)           \
    X(SDL_DestroyWindow)          \
    X(SDL_GL_CreateContext)       \
    X(SDL_GL_DeleteContext)       \
    X(SDL_GL_GetDrawableSize)     \
    X(SDL_GL_MakeCurrent)         \
    X(SDL_GL_SetAttribute)        \
    X(SDL_GL_SetSwapInterval)     \
    X(SDL_GL_SwapWindow)          \
    X(SDL_GetCurrentAudioDriver)  \
    X(SDL_GetError)               \
    X(SDL_GetWindowFlags)         \
    X(SDL_GetWindowID)            \
    X(SDL_GetWindowSize)          \
    X(SDL_InitSubSystem)          \
    X(SDL_PollEvent)              \
    X(SDL_QuitSubSystem)          \
    X(SDL_RWFromConstMem)         \
    X(SDL_ResetHint)              \
    X(SDL_SetHint)                \
    X(SDL_SetHintWithPriority)    \
    X(SDL_SetWindowFullscreen)    \
    X(SDL_WaitEventTimeout)

#define YUMBELLE_MIXER_FUNCTIONS(X) \
    X(Mix_AllocateChannels)         \
    X(Mix_CloseAudio)               \
    X(Mix_FreeChunk)                \
    X(Mix_FreeMusic)                \
    X(Mix_GetChunk)                 \
    X(Mix_GroupAvailable)           \
    X(Mix_HaltChannel)              \
    X(Mix_HaltMusic)                \
    X(Mix_Init)                     \
    X(Mix_LoadMUS_RW)               \
    X(Mix_LoadWAV_RW)               \
    X(Mix_OpenAudio)                \
    X(Mix_Pause)                    \
    X(Mix_PauseMusic)               \
    X(Mix_PlayChannel)              \
    X(Mix_PlayMusic)                \
    X(Mix_Playing)                  \
    X(Mix_PlayingMusic)             \
    X(Mix_Quit)                     \
    X(Mix_Resume)                   \
    X(Mix_ResumeMusic)              \
    X(Mix_SetPanning)               \
    X(Mix_Volume)                   \
    X(Mix_VolumeMusic)

struct Functions {
#define YUMBELLE_SDL_POINTER(name) decltype(&::name) name = nullptr;
    YUMBELLE_SDL_FUNCTIONS(YUMBELLE_SDL_POINTER)
    YUMBELLE_MIXER_FUNCTIONS(YUMBELLE_SDL_POINTER)
#undef YUMBELLE_SDL_POINTER
};

// Opens both libraries and takes every entry point, once; later calls give the first answer.
// False, with a log line naming what is missing, when either library or any function is not
// there: nothing of SDL's may be called then.
bool load();

// The entry points; all null until load() has returned true.
const Functions& functions();

}  // namespace engine::sdl
// The library's own source takes the entry points by these names.
#ifndef YUMBELLE_SDL_LIBRARY_SOURCE
#define SDL_CreateWindow (engine::sdl::functions().SDL_CreateWindow)
#define SDL_DestroyWindow (engine::sdl::functions().SDL_DestroyWindow)
#define SDL_GL_CreateContext (engine::sdl::functions().SDL_GL_CreateContext)
#define SDL_GL_DeleteContext (engine::sdl::functions().SDL_GL_DeleteContext)
#define SDL_GL_GetDrawableSize (engine::sdl::functions().SDL_GL_GetDrawableSize)
#define SDL_GL_MakeCurrent (engine::sdl::functions().SDL_GL_MakeCurrent)
#define SDL_GL_SetAttribute (engine::sdl::functions().SDL_GL_SetAttribute)
#define SDL_GL_SetSwapInterval (engine::sdl::functions().SDL_GL_SetSwapInterval)
#define SDL_GL_SwapWindow (engine::sdl::functions().SDL_GL_SwapWindow)
#define SDL_GetCurrentAudioDriver (engine::sdl::functions().SDL_GetCurrentAudioDriver)
#define SDL_GetError (engine::sdl::functions().SDL_GetError)
#define SDL_GetWindowFlags (engine::sdl::functions().SDL_GetWindowFlags)
#define SDL_GetWindowID (engine::sdl::functions().SDL_GetWindowID)
#define SDL_GetWindowSize (engine::sdl::functions().SDL_GetWindowSize)
#define SDL_InitSubSystem (engine::sdl::functions().SDL_InitSubSystem)
#define SDL_PollEvent (engine::sdl::functions().SDL_PollEvent)
#define SDL_QuitSubSystem (engine::sdl::functions().SDL_QuitSubSystem)
#define SDL_RWFromConstMem (engine::sdl::functions().SDL_RWFromConstMem)
#define SDL_ResetHint (engine::sdl::functions().SDL_ResetHint)
#define SDL_SetHint (engine::sdl::functions().SDL_SetHint)
#define SDL_SetHintWithPriority (engine::sdl::functions().SDL_SetHintWithPriority)
#define SDL_SetWindowFullscreen (engine::sdl::functions().SDL_SetWindowFullscreen)
#define SDL_WaitEventTimeout (engine::sdl::functions().SDL_WaitEventTimeout)
#define Mix_AllocateChannels (engine::sdl::functions().Mix_AllocateChannels)
#define Mix_CloseAudio (engine::sdl::functions().Mix_CloseAudio)
#define Mix_FreeChunk (engine::sdl::functions().Mix_FreeChunk)
#define Mix_FreeMusic (engine::sdl::functions().Mix_FreeMusic)
#define Mix_GetChunk (engine::sdl::functions().Mix_GetChunk)
#define Mix_GroupAvailable (engine::sdl::functions().Mix_GroupAvailable)
#define Mix_HaltChannel (engine::sdl::functions().Mix_HaltChannel)
#define Mix_HaltMusic (engine::sdl::functions().Mix_HaltMusic)
#define Mix_Init (engine::sdl::functions().Mix_Init)
#define Mix_LoadMUS_RW (engine::sdl::functions().Mix_LoadMUS_RW)
#define Mix_LoadWAV_RW (engine::sdl::functions().Mix_LoadWAV_RW)
#define Mix_OpenAudio (engine::sdl::functions().Mix_OpenAudio)
#define Mix_Pause (engine::sdl::functions().Mix_Pause)
#define Mix_PauseMusic (engine::sdl::functions().Mix_PauseMusic)
#define Mix_PlayChannel (engine::sdl::functions().Mix_PlayChannel)
#define Mix_PlayMusic (engine::sdl::functions().Mix_PlayMusic)
#define Mix_Playing (engine::sdl::functions().Mix_Playing)
#define Mix_PlayingMusic (engine::sdl::functions().Mix_PlayingMusic)
#define Mix_Quit (engine::sdl::functions().Mix_Quit)
#define Mix_Resume (engine::sdl::functions().Mix_Resume)
#define Mix_ResumeMusic (engine::sdl::functions().Mix_ResumeMusic)
#define Mix_SetPanning (engine::sdl::functions().Mix_SetPanning)
#define Mix_Volume (engine::sdl::functions().Mix_Volume)
#define Mix_VolumeMusic (engine::sdl::functions().Mix_VolumeMusic)
#endif
