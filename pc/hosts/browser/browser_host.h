// The browser host: the real-time host with the page for a window. The page's script draws the
// frame of the latest retrace at each animation frame, sends keys, and plays the sound WebAudio
// gets from the browser's sound device (browser_sound.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/hosts/real_time_host.h"
#include "pc/vga.h"

namespace pc {

class BrowserHost : public RealTimeHost {
 public:
  BrowserHost();
  // Tells the page that the run is over.
  ~BrowserHost() override;

  void RetraceCaught(Machine& m, std::uint64_t count) override;

  // A scan code from the page, sent at the next retrace start.
  void Key(std::uint8_t code) { pending_keys_.push_back(code); }
  // The latest retrace's frame as RGBA, or nullptr when the page already has it.
  const std::uint8_t* TakeFrame();

 private:
  std::array<std::uint8_t, kScreenBytes> screen_{};
  std::array<std::uint8_t, 768> dac_{};
  bool graphics_ = false;
  bool fresh_ = false;  // a retrace came since the page took the last frame
  std::array<std::uint8_t, kScreenBytes * 4> rgba_{};
  std::vector<std::uint8_t> pending_keys_;
  double last_yield_ms_ = 0;
};

}  // namespace pc
