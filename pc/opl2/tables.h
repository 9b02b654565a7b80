// The chip's fixed tables: the log-sine and exponent ROMs, the multiplier and key-scale-level
// tables.
#pragma once

#include <array>
#include <cstdint>

namespace pc::opl2 {

// Log attenuation from which an operator's output is 0 (or -1 on the negative half) whatever
// its envelope: the exponent table's largest value shifted down 12 places.
inline constexpr std::uint16_t kSilentLog = 12 << 8;
// Bit 13 of a wave entry marks the negative half-wave: above every log value plus attenuation.
inline constexpr std::uint16_t kNegative = 0x2000;

struct Tables {
  // Quarter sine as -log2(sin) in 1/256 steps (12 bits), indexed by the phase's low 8 bits.
  std::array<std::uint16_t, 256> log_sin{};
  // 2^-(x/256) scaled to 12 bits (2048..4084), indexed by the fractional part of a log value.
  std::array<std::uint16_t, 256> pow{};
  // The four waveforms over a full 10-bit phase: log value (kSilentLog where the waveform is
  // silent), plus kNegative on the negative half.
  std::array<std::array<std::uint16_t, 1024>, 4> wave{};
  // An operator's output for a wave entry plus an attenuation of at most kSilentLog: the
  // exponent table read at the log value's fraction and shifted down by its integer part, its
  // bits inverted on the negative half (so that at full attenuation it reads -1, as the chip).
  std::array<std::int16_t, kNegative + 2 * kSilentLog + 1> output{};
};

// Built once, on first use.
const Tables& GetTables();

// MULT as twice the multiple, so the 1/2 of MULT 0 stays an integer.
inline constexpr std::array<std::uint8_t, 16> kMultipleTimesTwo = {1,  2,  4,  6,  8,  10, 12, 14,
                                                                   16, 18, 20, 20, 24, 24, 30, 30};

// Key scale level in 0.75 dB steps (at 6 dB per octave), by the F-number's top four bits, for
// a block 8 one octave above the top: each block below takes 6 dB (8 steps) off, so block 7
// reaches 42 dB and block 0 nothing.
inline constexpr std::array<std::uint8_t, 16> kKeyScaleLevel = {0,  32, 40, 45, 48, 51, 53, 55,
                                                                56, 58, 59, 60, 61, 62, 63, 64};

}  // namespace pc::opl2
