// Our CRC-32 gives zlib's results, whole or continued piece by piece, from any alignment.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

#include "base/crc32.h"

#ifndef CRC32_SUITE
#define CRC32_SUITE Crc32
#endif

namespace {

std::vector<std::uint8_t> Noise(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = 1;
  for (std::uint8_t& b : bytes)
    b = static_cast<std::uint8_t>((x = x * 1'103'515'245u + 12'345u) >> 24);
  return bytes;
}

std::uint32_t Zlib(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

TEST(CRC32_SUITE, IsZlibs) {
  const std::vector<std::uint8_t> bytes = Noise(70'000);
  EXPECT_EQ(base::Crc32(bytes), Zlib(bytes));
  const std::span<const std::uint8_t> all(bytes);
  EXPECT_EQ(base::Crc32(all.subspan(100), base::Crc32(all.first(100))), base::Crc32(bytes));
  EXPECT_EQ(base::Crc32({}), 0u);
}

// Every start within a word and every length around the eight bytes taken at once.
TEST(CRC32_SUITE, IsZlibsAtEveryAlignmentAndShortLength) {
  const std::vector<std::uint8_t> bytes = Noise(64);
  const std::span<const std::uint8_t> all(bytes);
  for (std::size_t at = 0; at < 8; ++at) {
    for (std::size_t n = 0; n <= 25; ++n) {
      const auto piece = all.subspan(at, n);
      EXPECT_EQ(base::Crc32(piece), Zlib(piece)) << "from " << at << ", " << n << " bytes";
      const auto split = n / 3;
      EXPECT_EQ(base::Crc32(piece.subspan(split), base::Crc32(piece.first(split))), Zlib(piece));
    }
  }
}

}  // namespace
