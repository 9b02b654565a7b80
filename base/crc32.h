// CRC-32 as zlib computes it (reflected polynomial EDB88320h, initial and final XOR FFFFFFFFh).
// Native builds hand it to zlib's crc32, which runs at memory speed; the freestanding builds (DOS,
// the browser) compile our own eight-bytes-at-a-time form. Both give the same results.
#pragma once

#include <cstdint>
#include <span>

namespace base {

// The CRC of `bytes` continued from `crc` (0 to start).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace base
