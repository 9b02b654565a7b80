#include <zlib.h>

#include <algorithm>
#include <cstddef>

#include "base/crc32.h"

namespace base {

// zlib counts lengths in uInt: longer spans go in pieces.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  uLong c = crc;
  constexpr std::size_t kPiece = 1u << 30;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, bytes.size() - at);
    c = crc32(c, bytes.data() + at, static_cast<uInt>(n));
  }
  return static_cast<std::uint32_t>(c);
}

}  // namespace base
