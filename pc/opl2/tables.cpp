#include "pc/opl2/tables.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace pc::opl2 {
namespace {

// The ROM contents follow from these two formulas exactly.
std::uint16_t LogSin(int i) {
  const double angle = (i + 0.5) * std::numbers::pi / 512.0;
  return static_cast<std::uint16_t>(std::lround(-std::log2(std::sin(angle)) * 256.0));
}

std::uint16_t ExpRom(int i) {
  return static_cast<std::uint16_t>(std::lround((std::exp2(i / 256.0) - 1.0) * 1024.0));
}

// Log value of one phase step of a waveform: bit 9 is the half, bit 8 the mirrored quarter.
std::uint16_t WaveEntry(const Tables& t, int waveform, int phase) {
  const bool second_half = phase & 0x200;
  const bool falling_quarter = phase & 0x100;
  const int index = falling_quarter ? (~phase & 0xFF) : (phase & 0xFF);
  const std::uint16_t log = t.log_sin[index];
  switch (waveform) {
    case 0:  // sine
      return second_half ? (log | kNegative) : log;
    case 1:  // half sine
      return second_half ? kSilentLog : log;
    case 2:  // absolute sine
      return log;
    default:  // rising quarters only
      return falling_quarter ? kSilentLog : log;
  }
}

Tables MakeTables() {
  Tables t;
  for (int i = 0; i < 256; ++i) {
    t.log_sin[i] = LogSin(i);
    t.pow[i] = static_cast<std::uint16_t>((ExpRom(255 - i) + 1024) << 1);
  }
  for (std::size_t i = 0; i < t.output.size(); ++i) {
    const std::size_t log = i & (kNegative - 1);
    const int magnitude = t.pow[log & 0xFF] >> (log >> 8);
    t.output[i] = static_cast<std::int16_t>(i & kNegative ? ~magnitude : magnitude);
  }
  for (int w = 0; w < 4; ++w) {
    for (int p = 0; p < 1024; ++p) t.wave[w][p] = WaveEntry(t, w, p);
  }
  return t;
}

}  // namespace

const Tables& GetTables() {
  static const Tables tables = MakeTables();
  return tables;
}

}  // namespace pc::opl2
