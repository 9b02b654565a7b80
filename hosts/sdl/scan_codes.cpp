/*
 * Turns an SDL key position into the set 1 make code that WindowHost::OnKey sends to the PC. Two
 * runs of consecutive keys are computed, the others are looked up in two tables, and a key found
 * in neither gives 0. The codes stay below 128, which leaves the top bit free for OnKey to mark a
 * release.
 */
#include "hosts/sdl/scan_codes.h"

namespace pc {

std::uint8_t ScanCodeSet1(SDL_Scancode key, bool& extended) {
  // Cleared before any return, so a value left in the caller's variable cannot add a prefix to a
  // plain key.
  extended = false;
  // SDL numbers 1 to 9 in a row, with 0 after 9, so 0 is in the table instead. SDL_SCANCODE_5 is 4
  // past SDL_SCANCODE_1 and gives 6.
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9)
    return static_cast<std::uint8_t>(2 + key - SDL_SCANCODE_1);
  // F5 gives 59 + 4 = 63. F11 and F12 do not follow on from F10's 68, so the table holds them.
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10)
    return static_cast<std::uint8_t>(59 + key - SDL_SCANCODE_F1);
  static constexpr struct {
    SDL_Scancode key;
    std::uint8_t code;
  } kPlain[] = {
      {SDL_SCANCODE_ESCAPE, 1},       {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_MINUS, 12},       {SDL_SCANCODE_EQUALS, 13},
      {SDL_SCANCODE_BACKSPACE, 14},   {SDL_SCANCODE_TAB, 15},
      {SDL_SCANCODE_Q, 16},           {SDL_SCANCODE_W, 17},
      {SDL_SCANCODE_E, 18},           {SDL_SCANCODE_R, 19},
      {SDL_SCANCODE_T, 20},           {SDL_SCANCODE_Y, 21},
      {SDL_SCANCODE_U, 22},           {SDL_SCANCODE_I, 23},
      {SDL_SCANCODE_O, 24},           {SDL_SCANCODE_P, 25},
      {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
      {SDL_SCANCODE_RETURN, 28},      {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_A, 30},           {SDL_SCANCODE_S, 31},
      {SDL_SCANCODE_D, 32},           {SDL_SCANCODE_F, 33},
      {SDL_SCANCODE_G, 34},           {SDL_SCANCODE_H, 35},
      {SDL_SCANCODE_J, 36},           {SDL_SCANCODE_K, 37},
      {SDL_SCANCODE_L, 38},           {SDL_SCANCODE_SEMICOLON, 39},
      {SDL_SCANCODE_APOSTROPHE, 40},  {SDL_SCANCODE_GRAVE, 41},
      {SDL_SCANCODE_LSHIFT, 42},      {SDL_SCANCODE_BACKSLASH, 43},
      {SDL_SCANCODE_Z, 44},           {SDL_SCANCODE_X, 45},
      {SDL_SCANCODE_C, 46},           {SDL_SCANCODE_V, 47},
      {SDL_SCANCODE_B, 48},           {SDL_SCANCODE_N, 49},
      {SDL_SCANCODE_M, 50},           {SDL_SCANCODE_COMMA, 51},
      {SDL_SCANCODE_PERIOD, 52},      {SDL_SCANCODE_SLASH, 53},
      {SDL_SCANCODE_RSHIFT, 54},      {SDL_SCANCODE_KP_MULTIPLY, 55},
      {SDL_SCANCODE_LALT, 56},        {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_CAPSLOCK, 58},    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
      {SDL_SCANCODE_SCROLLLOCK, 70},  {SDL_SCANCODE_KP_7, 71},
      {SDL_SCANCODE_KP_8, 72},        {SDL_SCANCODE_KP_9, 73},
      {SDL_SCANCODE_KP_MINUS, 74},    {SDL_SCANCODE_KP_4, 75},
      {SDL_SCANCODE_KP_5, 76},        {SDL_SCANCODE_KP_6, 77},
      {SDL_SCANCODE_KP_PLUS, 78},     {SDL_SCANCODE_KP_1, 79},
      {SDL_SCANCODE_KP_2, 80},        {SDL_SCANCODE_KP_3, 81},
      {SDL_SCANCODE_KP_0, 82},        {SDL_SCANCODE_KP_PERIOD, 83},
      {SDL_SCANCODE_F11, 87},         {SDL_SCANCODE_F12, 88},
  };
  // These codes repeat ones in kPlain: Up is 0x48, or 72, the same as keypad 8. Only the flag
  // tells the two apart.
  static constexpr struct {
    SDL_Scancode key;
    std::uint8_t code;
  } kExtended[] = {
      {SDL_SCANCODE_KP_ENTER, 0x1C}, {SDL_SCANCODE_RCTRL, 0x1D},  {SDL_SCANCODE_KP_DIVIDE, 0x35},
      {SDL_SCANCODE_RALT, 0x38},     {SDL_SCANCODE_HOME, 0x47},   {SDL_SCANCODE_UP, 0x48},
      {SDL_SCANCODE_PAGEUP, 0x49},   {SDL_SCANCODE_LEFT, 0x4B},   {SDL_SCANCODE_RIGHT, 0x4D},
      {SDL_SCANCODE_END, 0x4F},      {SDL_SCANCODE_DOWN, 0x50},   {SDL_SCANCODE_PAGEDOWN, 0x51},
      {SDL_SCANCODE_INSERT, 0x52},   {SDL_SCANCODE_DELETE, 0x53},
  };
  for (const auto& k : kPlain)
    if (k.key == key) return k.code;
  for (const auto& k : kExtended) {
    if (k.key == key) {
      extended = true;
      return k.code;
    }
  }
  // OnKey sends nothing for 0.
  return 0;
}

}  // namespace pc
