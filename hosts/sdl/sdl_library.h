// SDL2 is opened when a window or the sound device is first asked for, not when the program
// starts: the library and the forty others it brings take several milliseconds to load, as long
// as a whole headless run spends on some of its scenes.
#pragma once

#include <SDL.h>

#include <string>

namespace pc {

#define VESNA_SDL_FUNCTIONS(X)      \
  X(CloseAudioDevice)               \
  X(CreateRGBSurfaceWithFormatFrom) \
  X(CreateRenderer)                 \
  X(CreateTexture)                  \
  X(CreateWindow)                   \
  X(DestroyRenderer)                \
  X(DestroyTexture)                 \
  X(DestroyWindow)                  \
  X(FreeSurface)                    \
  X(GetCurrentVideoDriver)          \
  X(GetDisplayBounds)               \
  X(GetError)                       \
  X(GetWindowDisplayIndex)          \
  X(GetWindowPosition)              \
  X(GetWindowSize)                  \
  X(InitSubSystem)                  \
  X(OpenAudioDevice)                \
  X(PauseAudioDevice)               \
  X(PollEvent)                      \
  X(Quit)                           \
  X(QuitSubSystem)                  \
  X(RaiseWindow)                    \
  X(RenderClear)                    \
  X(RenderCopy)                     \
  X(RenderPresent)                  \
  X(RenderSetLogicalSize)           \
  X(SetHint)                        \
  X(SetWindowBordered)              \
  X(SetWindowIcon)                  \
  X(SetWindowPosition)              \
  X(SetWindowSize)                  \
  X(SetWindowTitle)                 \
  X(ShowSimpleMessageBox)           \
  X(UpdateTexture)                  \
  X(WaitEventTimeout)

// SDL's functions by their names without the SDL_ prefix.
struct SdlLibrary {
#define VESNA_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  VESNA_SDL_FUNCTIONS(VESNA_SDL_POINTER)
#undef VESNA_SDL_POINTER
};

// The library, opened and its functions looked up on the first call; nullptr, with `error`
// set, when it or one of its functions cannot be found.
const SdlLibrary* OpenSdl(std::string& error);

// The functions, once OpenSdl has succeeded.
const SdlLibrary& Sdl();

}  // namespace pc
