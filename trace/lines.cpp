#include "trace/lines.h"

#include <array>

#include "base/crc32.h"

namespace trace {

std::uint32_t ScreenCrc(const pc::FrameBuffer& screen) {
  return base::Crc32(std::span(screen).first(pc::kScreenBytes));
}

std::uint32_t DacCrc(std::span<const std::uint8_t, 768> dac) {
  return base::Crc32(dac);
}

char* PutDecimal(char* out, std::uint64_t value) {
  constexpr int kDigits = 20;  // of the largest 64-bit value
  constexpr auto kPowers = [] {
    std::array<std::uint64_t, kDigits> powers{};
    std::uint64_t power = 1;
    for (int i = kDigits - 1; i >= 0; --i, power *= 10) powers[static_cast<std::size_t>(i)] = power;
    return powers;
  }();
  std::size_t i = 0;
  while (i + 1 < kPowers.size() && kPowers[i] > value) ++i;  // no leading zeros; "0" for 0
  for (; i < kPowers.size(); ++i) {
    char digit = '0';
    for (; value >= kPowers[i]; value -= kPowers[i]) ++digit;
    *out++ = digit;
  }
  return out;
}

char* PutHex(char* out, std::uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    *out++ = "0123456789abcdef"[(value >> shift) & 15];
  return out;
}

std::size_t TraceLine(LineBuffer& out, std::uint64_t retrace, std::uint8_t code,
                      std::uint32_t screen_crc, std::uint32_t dac_crc) {
  char* at = PutDecimal(out, retrace);
  *at++ = ' ';
  at = PutDecimal(at, code);
  *at++ = ' ';
  at = PutHex(at, screen_crc, 8);
  *at++ = ' ';
  at = PutHex(at, dac_crc, 8);
  *at++ = '\n';
  return static_cast<std::size_t>(at - out);
}

std::size_t OplLogLine(LineBuffer& out, std::uint64_t tick, std::uint8_t reg, std::uint8_t value) {
  char* at = PutDecimal(out, tick);
  *at++ = ' ';
  at = PutHex(at, reg, 2);
  *at++ = ' ';
  at = PutHex(at, value, 2);
  *at++ = '\n';
  return static_cast<std::size_t>(at - out);
}

}  // namespace trace
