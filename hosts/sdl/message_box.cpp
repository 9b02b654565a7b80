// The desktop's message box, through SDL, which finds the desktop's own way of showing one.
#include <SDL.h>

#include "hosts/sdl/sdl_library.h"
#include "hosts/window.h"

namespace pc {

bool ShowMessageBox(const std::string& title, const std::string& message) {
  std::string why;
  if (OpenSdl(why) == nullptr || Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool shown = Sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(),
                                                message.c_str(), nullptr) == 0;
  Sdl().QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}

}  // namespace pc
