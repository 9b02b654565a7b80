// The window host: shows the PC's screen in an SDL window at 4:3, plays its sound, turns key
// presses into scan codes, and runs the virtual clock at the pace of the wall clock.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/text_screen.h"
#include "hosts/window.h"
#include "pc/vga.h"

namespace pc {

class WindowHost final : public RealTimeHost {
 public:
  WindowHost() = default;
  // Closes the window and SDL.
  ~WindowHost() override;

  // False, with a message, when there is no display. A missing sound device only warns.
  bool OpenWindow(const WindowOptions& options, std::string& error, std::string& warning);

  void ShowConsole() override;

 private:
  // The window's events: keys, a close, a change that needs the frame drawn again.
  void TakeEvents() override;
  // Draws the frame, unless it is the one on show.
  void Show(const Machine& m, std::uint64_t count) override;
  void KeepConsole(std::string_view utf8) override;

  void SetIcon(const std::vector<std::uint32_t>& pixels, int side);
  void OnKey(const SDL_KeyboardEvent& key);
  void ToggleFullscreen();
  void SaveScreenshot();
  void PresentConsole();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::array<std::uint32_t, kScreenBytes> pixels_{};
  // What the window shows now: a frame equal to it is not drawn again.
  std::array<std::uint8_t, kScreenBytes> shown_screen_{};
  std::array<std::uint8_t, 768> shown_dac_{};
  bool shown_valid_ = false;
  bool fullscreen_ = false;
  std::string title_;
  SDL_Rect windowed_{};                    // where the window was before it went fullscreen
  std::set<SDL_Scancode> held_by_window_;  // keys the window took, until they are let go
  std::span<const std::uint8_t> text_font_;
  TextScreen console_;
  bool sdl_opened_ = false;
  bool video_started_ = false;
};

}  // namespace pc
