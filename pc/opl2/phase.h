// Phase generator: a 19-bit accumulator per operator whose top 10 bits address the waveform.
#pragma once

#include <cstdint>

namespace pc::opl2 {

inline constexpr unsigned kPhaseBits = 19;
inline constexpr std::uint32_t kPhaseMask = (1u << kPhaseBits) - 1;
inline constexpr unsigned kPhaseToWave = 9;  // accumulator bits below the 10-bit wave index
// The wave index's bits below its half bit: all clear where a half starts.
inline constexpr std::uint32_t kHalfStart = 0x1FFu << kPhaseToWave;

// Increment per sample, so a note sounds at F * 2^block * MULT * rate / 2^20.
constexpr std::uint32_t PhaseStep(std::uint32_t fnumber, std::uint8_t block,
                                  std::uint8_t multiple_times_two) {
  return (((fnumber << block) >> 1) * multiple_times_two) >> 1;
}

// Vibrato moves the F-number by up to its top three bits (deep, about 14 cents) or two
// (about 7 cents) in an eight-step triangle: 0, +1/2, +1, +1/2, 0, -1/2, -1, -1/2.
constexpr int VibratoOffset(std::uint16_t fnumber, unsigned position, bool deep) {
  const int range = (fnumber >> 7) >> (deep ? 0 : 1);
  switch (position & 7) {
    case 1:
    case 3:
      return range >> 1;
    case 2:
      return range;
    case 5:
    case 7:
      return -(range >> 1);
    case 6:
      return -range;
    default:
      return 0;
  }
}

// Key scale number for KSR: block and one F-number bit, chosen by note select (08h bit 6).
constexpr std::uint8_t KeyScaleNumber(std::uint16_t fnumber, std::uint8_t block, bool note_select) {
  const unsigned bit = note_select ? (fnumber >> 8) & 1 : (fnumber >> 9) & 1;
  return static_cast<std::uint8_t>((block << 1) | bit);
}

}  // namespace pc::opl2
