// The window host as the programs see it: SDL's types stay behind it, and a build without SDL
// answers that it has no window.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/real_time_host.h"

namespace pc {

struct WindowOptions {
  std::string title;  // the program's name
  int scale = 3;
  bool fullscreen = false;
  bool mute = false;
  int volume_tenths = 0;            // the sound's gain, in tenths of a decibel
  std::vector<std::uint32_t> icon;  // icon_side squared pixels, 0xAARRGGBB; empty: none
  int icon_side = 0;
  // When nobody sees standard output (started from a desktop), what the program printed is
  // shown in the window once the run is over, as the PC's text screen drawn with this font
  // (256 glyphs of 8x16); empty: not shown.
  std::span<const std::uint8_t> text_font{};
};

// A host with the run's outputs open, a window and, unless muted, sound. nullptr, with a
// message, when an output cannot be opened or there is no display; a missing sound device only
// sets `warning`.
std::unique_ptr<RealTimeHost> OpenWindowHost(const RunOptions& run, const WindowOptions& options,
                                             std::string& error, std::string& warning);

// Shows `message` in the desktop's message box under `title` and waits until it is closed: the
// one way to tell a person who started the program from a desktop, where nobody sees standard
// error. False when there is no desktop to show it on, or the build has no window.
bool ShowMessageBox(const std::string& title, const std::string& message);

}  // namespace pc
