// PC keyboard scan codes (set 1) for SDL's key positions.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace pc {

// The make code of a key; `extended` is set for keys sent after an E0h prefix. 0: no such key.
std::uint8_t ScanCodeSet1(SDL_Scancode key, bool& extended);

}  // namespace pc
