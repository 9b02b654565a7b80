// What the OPL2's registers hold, as far as this program has written them. Every write to the
// real chip costs sixteen port accesses (its delays are status reads), and a line of notes that
// loads instruments mostly loads the ones the channels hold already: such a write changes
// nothing the chip plays and need not reach it. Only the operator and channel registers (20h
// and above) are passed over; below them lie the test, timer and control registers, whose
// writes act however often they come. A register not yet written holds what the chip was left
// with, unknown here.
#pragma once

#include <array>
#include <cstdint>

namespace dos {

class OplRegisters {
 public:
  static constexpr std::uint8_t kFirstVoiceRegister = 0x20;

  // Whether writing `value` to `reg` changes nothing; otherwise takes the write as made.
  bool Unchanged(std::uint8_t reg, std::uint8_t value) {
    if (reg < kFirstVoiceRegister) return false;
    if (known_[reg] && value_[reg] == value) return true;
    known_[reg] = true;
    value_[reg] = value;
    return false;
  }

 private:
  std::array<bool, 256> known_{};
  std::array<std::uint8_t, 256> value_{};
};

}  // namespace dos
