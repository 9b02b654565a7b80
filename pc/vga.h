// The VGA card in mode 13h: the frame buffer at A000h, the 256-entry 6-bit DAC behind
// ports 3C7h/3C8h/3C9h, and the vertical-retrace bit of input status port 3DAh.
#pragma once

#include <array>
#include <cstdint>

#include "base/pc_ports.h"
#include "pc/clock.h"

namespace pc {

// A 6-bit DAC component as an 8-bit display shows it: v * 255 / 63, rounded.
constexpr std::uint8_t Scale6To8(std::uint8_t v) {
  return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

class Dac {
 public:
  void SetWriteIndex(std::uint8_t index) { write_ = index * 3; }
  void SetReadIndex(std::uint8_t index) { read_ = index * 3; }
  // Components are 6 bits wide; the top two bits of a written byte are dropped as on the card.
  void Write(std::uint8_t value) {
    entries_[write_] = value & 63;
    write_ = (write_ + 1) % kBytes;
  }
  std::uint8_t Read() {
    const std::uint8_t v = entries_[read_];
    read_ = (read_ + 1) % kBytes;
    return v;
  }
  // The 768 bytes R, G, B in entry order.
  const std::array<std::uint8_t, 768>& Entries() const { return entries_; }

 private:
  static constexpr int kBytes = 768;
  std::array<std::uint8_t, 768> entries_{};
  int write_ = 0;
  int read_ = 0;
};

// Input status 1 at the given instant: bit 3 during the first two lines of every frame.
inline std::uint8_t InputStatus(std::uint64_t dots) {
  return dots % kDotsPerFrame < kRetraceDots ? kVerticalRetraceBit : 0;
}

// The next dot after `dots` at which the retrace bit changes.
inline std::uint64_t NextRetraceChange(std::uint64_t dots) {
  const std::uint64_t frame_start = dots - dots % kDotsPerFrame;
  const std::uint64_t retrace_end = frame_start + kRetraceDots;
  return dots < retrace_end ? retrace_end : frame_start + kDotsPerFrame;
}

struct Vga {
  alignas(64) FrameBuffer memory{};  // 64-byte aligned like the planes copied to it
  Dac dac;
  std::uint8_t mode = 0x03;
};

}  // namespace pc
