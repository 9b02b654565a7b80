// Slicing by eight: eight tables, the k-th giving the CRC of a byte followed by k zero bytes, so
// that eight bytes are folded in with eight independent lookups instead of a chain of eight.
#include "base/crc32.h"

#include <array>
#include <cstddef>

namespace base {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
constexpr int kSlices = 8;
using Tables = std::array<std::array<std::uint32_t, 256>, kSlices>;

void Fill(Tables& t) {
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (int k = 1; k < kSlices; ++k) {
    for (std::uint32_t n = 0; n < 256; ++n) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
  }
}

// Made at the first CRC, in a few microseconds, rather than carried in the program image: the
// page's program is loaded by every visitor, and 8 KiB of tables do not compress.
const Tables& TheTables() {
  static const Tables tables = [] {
    Tables t;
    Fill(t);
    return t;
  }();
  return tables;
}

// Four bytes as a little-endian word, whatever their alignment.
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  const Tables& t = TheTables();
  crc = ~crc;
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= kSlices; n -= kSlices, p += kSlices) {
    const std::uint32_t low = Le32(p) ^ crc;
    const std::uint32_t high = Le32(p + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^
          t[0][high >> 24];
  }
  for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace base
