// A short press of Escape on the real keyboard. The greeting reads the keyboard four times a step
// and looks at the fourth read only; with its interrupt masked the keyboard hands on one code a
// read, so a press and its release that both come within one step would give the make code to a
// read the greeting does not look at. So once a read has given Escape's make code, the reads
// that follow give it again, without reading the port (the release waits in the keyboard),
// until four retraces have begun since: the fourth read of the step always sees it. A tunnel's
// set-up or any pause of eight timer ticks ends the hold, so the press that left one scene is
// not seen by the next.
#pragma once

#include <cstdint>

namespace dos {

class EscapeHold {
 public:
  static constexpr std::uint8_t kEscape = 1;
  static constexpr std::uint32_t kRetraces = 4;
  static constexpr std::uint32_t kTicks = 8;

  // Whether the read now, `retraces` retraces and `ticks` timer ticks into the run, is to give
  // Escape again instead of reading the port.
  bool Holding(std::uint32_t retraces, std::uint32_t ticks) const {
    return held_ && retraces - retrace_ < kRetraces && ticks - tick_ < kTicks;
  }
  // What a read of the port gave.
  void Read(std::uint8_t code, std::uint32_t retraces, std::uint32_t ticks) {
    held_ = code == kEscape;
    retrace_ = retraces;
    tick_ = ticks;
  }

 private:
  bool held_ = false;
  std::uint32_t retrace_ = 0;
  std::uint32_t tick_ = 0;
};

}  // namespace dos
