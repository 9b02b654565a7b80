// Our CRC-32 gives zlib's results, whole or continued piece by piece.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

#include "base/crc32.h"

namespace {

TEST(Crc32, IsZlibs) {
  std::vector<std::uint8_t> bytes(70'000);
  std::uint32_t x = 1;
  for (std::uint8_t& b : bytes)
    b = static_cast<std::uint8_t>((x = x * 1'103'515'245u + 12'345u) >> 24);
  EXPECT_EQ(base::Crc32(bytes), crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
  const std::span<const std::uint8_t> all(bytes);
  EXPECT_EQ(base::Crc32(all.subspan(100), base::Crc32(all.first(100))), base::Crc32(bytes));
  EXPECT_EQ(base::Crc32({}), 0u);
}

}  // namespace
