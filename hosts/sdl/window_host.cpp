#include "hosts/sdl/window_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "hosts/frame_pixels.h"
#include "hosts/record/png.h"
#include "hosts/sdl/scan_codes.h"
#include "hosts/sdl/sdl_library.h"
#include "os/stop_signals.h"
#include "pc/machine.h"

namespace pc {
namespace {

// How long the window shows the text screen when no key is pressed.
constexpr auto kConsoleTime = std::chrono::seconds(15);

}  // namespace

std::unique_ptr<RealTimeHost> OpenWindowHost(const RunOptions& run, const WindowOptions& options,
                                             std::string& error, std::string& warning) {
  auto host = std::make_unique<WindowHost>();
  if (!host->Open(run, error)) return nullptr;
  if (host->OpenWindow(options, error, warning)) return host;
  if (const std::string removed = host->recording().RemoveOutputs(); !removed.empty())
    error += " (nothing recorded; removed " + removed + ")";
  return nullptr;
}

WindowHost::~WindowHost() {
  CloseSound();
  if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
  if (renderer_ != nullptr) Sdl().DestroyRenderer(renderer_);
  if (window_ != nullptr) Sdl().DestroyWindow(window_);
  if (video_started_) Sdl().QuitSubSystem(SDL_INIT_VIDEO);
  if (sdl_opened_) Sdl().Quit();
}

bool WindowHost::OpenWindow(const WindowOptions& options, std::string& error,
                            std::string& warning) {
  std::string why;
  if (OpenSdl(why) == nullptr) {
    error = "cannot open a window (" + why + "); use --headless to run without one";
    return false;
  }
  sdl_opened_ = true;
  if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for the window (") + Sdl().GetError() +
            "); use --headless to run without one";
    return false;
  }
  video_started_ = true;
  // Without a display SDL falls back to a driver that shows nothing; unless asked for, that is
  // no window at all.
  const std::string driver = Sdl().GetCurrentVideoDriver() ? Sdl().GetCurrentVideoDriver() : "";
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && (driver == "offscreen" || driver == "dummy")) {
    error = "no display for the window; use --headless to run without one";
    return false;
  }
  const int width = kScreenWidth * options.scale;
  const int height = kScreenWidth * 3 / 4 * options.scale;  // 4:3, as a CRT shows mode 13h
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ != nullptr && !options.icon.empty()) SetIcon(options.icon, options.icon_side);
  // No vsync: the display's own refresh must not pace the PC's 70 Hz clock.
  if (window_ != nullptr) renderer_ = Sdl().CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    Sdl().RenderSetLogicalSize(renderer_, kScreenWidth * 4, kScreenWidth * 3);
    texture_ = Sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight);
  }
  if (texture_ == nullptr) {
    error = std::string("cannot open a window (") + Sdl().GetError() +
            "); use --headless to run without one";
    return false;
  }
  Sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  title_ = options.title;
  text_font_ = options.text_font;
  if (options.fullscreen) ToggleFullscreen();
  StartClock(options.mute, options.volume_tenths, warning);
  return true;
}

void WindowHost::SetIcon(const std::vector<std::uint32_t>& pixels, int side) {
  // SDL only reads the pixels while setting the icon.
  auto* data = const_cast<std::uint32_t*>(pixels.data());
  SDL_Surface* surface = Sdl().CreateRGBSurfaceWithFormatFrom(data, side, side, 32, side * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  Sdl().SetWindowIcon(window_, surface);
  Sdl().FreeSurface(surface);
}

// Fullscreen is a borderless window over the whole display, set up here rather than asked of a
// window manager: without one, the X server never gives the window the display's size.
void WindowHost::ToggleFullscreen() {
  if (!fullscreen_) {
    Sdl().GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    Sdl().GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect display{};
    if (Sdl().GetDisplayBounds(Sdl().GetWindowDisplayIndex(window_), &display) != 0) return;
    Sdl().SetWindowBordered(window_, SDL_FALSE);
    Sdl().SetWindowPosition(window_, display.x, display.y);
    Sdl().SetWindowSize(window_, display.w, display.h);
    Sdl().RaiseWindow(window_);
  } else {
    Sdl().SetWindowBordered(window_, SDL_TRUE);
    Sdl().SetWindowSize(window_, windowed_.w, windowed_.h);
    Sdl().SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  fullscreen_ = !fullscreen_;
  shown_valid_ = false;
}

// Key presses become the codes the keyboard would send: make, make + 128 on release, an E0h
// prefix for extended keys, and the make code again on auto-repeat.
void WindowHost::OnKey(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  const SDL_Scancode sc = key.keysym.scancode;
  // The window's own keys never reach the PC, pressed or let go.
  if (down &&
      (sc == SDL_SCANCODE_F11 || (sc == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0))) {
    if (!key.repeat) ToggleFullscreen();
    held_by_window_.insert(sc);
    return;
  }
  if (down && (sc == SDL_SCANCODE_SPACE || sc == SDL_SCANCODE_P || sc == SDL_SCANCODE_F12)) {
    if (!key.repeat && sc == SDL_SCANCODE_F12) SaveScreenshot();
    if (!key.repeat && sc != SDL_SCANCODE_F12) {
      SetPaused(!paused());
      std::fputs(paused() ? "paused (Space or P goes on)\n" : "playing on\n", stderr);
      Sdl().SetWindowTitle(window_, (paused() ? title_ + " (paused)" : title_).c_str());
    }
    held_by_window_.insert(sc);
    return;
  }
  if (!down && held_by_window_.erase(sc) != 0) return;
  bool extended = false;
  const std::uint8_t make = ScanCodeSet1(sc, extended);
  if (make == 0) return;
  if (extended) PressKey(0xE0);
  PressKey(down ? make : static_cast<std::uint8_t>(make | kBreakBit));
}

// Two files with the first free number: the frame as the PC holds it (320x200) and as the
// window shows it, 4:3 (1600x1200, each pixel a 5x6 block).
void WindowHost::SaveScreenshot() {
  std::string name;
  for (int n = 1; n < 100'000; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "-%03d", n);
    name = title_ + number;
    std::error_code ec;
    if (!std::filesystem::exists(name + ".png", ec) &&
        !std::filesystem::exists(name + "-4x3.png", ec))
      break;
  }
  constexpr int kBlockWidth = 5;
  constexpr int kBlockHeight = 6;
  std::vector<std::uint8_t> scaled(std::size_t{kScreenBytes} * kBlockWidth * kBlockHeight);
  const int width = kScreenWidth * kBlockWidth;
  for (int y = 0; y < kScreenHeight * kBlockHeight; ++y)
    for (int x = 0; x < width; ++x)
      scaled[std::size_t(y) * width + x] =
          shown_screen_[(y / kBlockHeight) * kScreenWidth + x / kBlockWidth];
  std::string error;
  if (!WriteIndexedPng(name + ".png", shown_screen_.data(), kScreenWidth, kScreenHeight, shown_dac_,
                       error) ||
      !WriteIndexedPng(name + "-4x3.png", scaled.data(), width, kScreenHeight * kBlockHeight,
                       shown_dac_, error)) {
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), error.c_str());
    return;
  }
  std::fprintf(stderr,
               "saved %s.png (320x200, the PC's frame) and %s-4x3.png (1600x1200, the 4:3 view)\n",
               name.c_str(), name.c_str());
}

void WindowHost::TakeEvents() {
  SDL_Event event;
  while (Sdl().PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      Stop();
    } else if (event.type == SDL_WINDOWEVENT) {
      shown_valid_ = false;  // exposed, resized or moved: draw the next frame in any case
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      OnKey(event.key);
    }
  }
}

// Drawing the window costs far more than comparing the frame with the one on show, so an
// unchanged frame (most of the scroller's) is not drawn again.
void WindowHost::Show(const Machine& m, std::uint64_t /*count*/) {
  const auto& dac = m.vga().dac.Entries();
  const bool graphics = m.vga().mode == 0x13;
  if (shown_valid_ && dac == shown_dac_ &&
      std::equal(shown_screen_.begin(), shown_screen_.end(), m.vga().memory.begin()))
    return;
  std::copy_n(m.vga().memory.begin(), shown_screen_.size(), shown_screen_.begin());
  shown_dac_ = dac;
  shown_valid_ = graphics;
  FramePixels(m.vga().memory, DacColours(dac, kArgb), graphics, pixels_);
  Sdl().UpdateTexture(texture_, nullptr, pixels_.data(), kScreenWidth * 4);
  Sdl().RenderClear(renderer_);
  Sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
  Sdl().RenderPresent(renderer_);
}

void WindowHost::KeepConsole(std::string_view utf8) {
  if (!text_font_.empty()) console_.Write(utf8);
}

void WindowHost::PresentConsole() {
  std::array<std::uint32_t, TextScreen::kWidth * TextScreen::kHeight> pixels;
  console_.Draw(text_font_, pixels);
  SDL_Texture* text =
      Sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          TextScreen::kWidth, TextScreen::kHeight);
  if (text == nullptr) return;
  Sdl().UpdateTexture(text, nullptr, pixels.data(), TextScreen::kWidth * 4);
  Sdl().RenderClear(renderer_);
  Sdl().RenderCopy(renderer_, text, nullptr, nullptr);  // 640x400 on the 4:3 screen, as a CRT
  Sdl().RenderPresent(renderer_);
  Sdl().DestroyTexture(text);
}

// A closed window or a stop signal has ended the run: then there is nothing to wait for.
void WindowHost::ShowConsole() {
  if (text_font_.empty() || console_.empty() || stopped()) return;
  PresentConsole();
  const auto until = std::chrono::steady_clock::now() + kConsoleTime;
  while (std::chrono::steady_clock::now() < until && os::CaughtStopSignal() == 0) {
    SDL_Event event;
    if (Sdl().WaitEventTimeout(&event, 100) == 0) continue;
    if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.repeat == 0)) return;
    if (event.type == SDL_WINDOWEVENT) PresentConsole();
  }
}

}  // namespace pc
