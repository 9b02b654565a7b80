// CRC-32 as zlib computes it (reflected polynomial EDB88320h, initial and final XOR FFFFFFFFh).
// Our own, so that every build has it, the browser's included.
#pragma once

#include <cstdint>
#include <span>

namespace base {

// The CRC of `bytes` continued from `crc` (0 to start).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace base
