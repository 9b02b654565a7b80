#include "hosts/sdl/sdl_library.h"

#include <dlfcn.h>

namespace pc {
namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

SdlLibrary library;
bool opened = false;

// Every function or none: a library without one of them is an SDL2 too old to use.
bool LookUp(void* handle, std::string& error) {
  bool found = true;
#define VESNA_SDL_LOOK_UP(name)                                                           \
  if (found) {                                                                            \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name)); \
    if (library.name == nullptr) {                                                        \
      error = std::string(kLibraryName) + " has no SDL_" #name;                           \
      found = false;                                                                      \
    }                                                                                     \
  }
  VESNA_SDL_FUNCTIONS(VESNA_SDL_LOOK_UP)
#undef VESNA_SDL_LOOK_UP
  return found;
}

}  // namespace

const SdlLibrary* OpenSdl(std::string& error) {
  if (opened) return &library;
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : std::string("cannot open ") + kLibraryName;
    return nullptr;
  }
  if (!LookUp(handle, error)) {
    dlclose(handle);
    library = {};
    return nullptr;
  }
  opened = true;  // kept open to the end: SDL's threads and handlers live in it
  return &library;
}

const SdlLibrary& Sdl() {
  return library;
}

}  // namespace pc
