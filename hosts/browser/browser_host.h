// The browser host: the real-time host with the page for a window. The page's script sends keys,
// plays the sound WebAudio gets from the browser's sound device (browser_sound.cpp) and, at each
// display refresh, draws the kept frame due at the moment it will be seen and heard: the virtual
// clock runs ahead of the sound being heard so that the samples are there in time, and the
// frames wait here for their moment.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/real_time_host.h"
#include "pc/vga.h"

namespace pc {

class BrowserHost final : public RealTimeHost {
 public:
  BrowserHost();
  // Tells the page that the run is over.
  ~BrowserHost() override;
  // The host of the run under way (the page runs one intro at a time), or nullptr.
  static BrowserHost* Current();

  // A scan code from the page, sent at the next retrace start.
  void Key(std::uint8_t code) { PressKey(code); }
  // As RGBA, the latest kept frame whose retrace started by `dot`, or nullptr when that is the
  // frame the page already has or none is kept.
  const std::uint8_t* TakeFrame(std::uint64_t dot);

  // What the page shows against what has been made, for its statistics: the retrace count and
  // start (in dots) of the frame taken last, and of the latest frame made.
  enum StatusField { kShownRetrace, kShownDot, kLatestRetrace, kLatestDot, kStatusFields };
  using Status = std::array<double, kStatusFields>;
  const Status& status() const { return status_; }

  // Frames kept: more than the virtual clock's lead over the sound heard (about 130 ms) spans.
  static constexpr std::size_t kKeptFrames = 16;

 private:
  // Keeps the frame for its moment, and gives the page its turn now and then.
  void Show(const Machine& m, std::uint64_t count) override;
  // Never past the retrace after the latest one caught, unless the flow is further behind than
  // the sound's lead: a flow held up for a moment (a late timer, a busy thread) makes every frame
  // it missed, at full speed, in time for it to be shown, instead of jumping over them.
  std::uint64_t Paced(std::uint64_t wall) const override;

  struct Frame {
    std::array<std::uint8_t, kScreenBytes> screen{};
    std::array<std::uint8_t, 768> dac{};
    bool graphics = false;
    std::uint64_t retrace = 0;  // 0: never filled
    std::uint64_t dot = 0;      // the retrace's start
  };

  std::array<Frame, kKeptFrames> frames_{};
  std::uint64_t shown_ = 0;                         // the retrace count of the frame taken last
  std::array<std::uint32_t, kScreenBytes> rgba_{};  // R, G, B, A bytes in memory
  Status status_{};
  std::uint64_t last_retrace_dot_ = 0;
  double last_yield_ms_ = 0;
};

}  // namespace pc
