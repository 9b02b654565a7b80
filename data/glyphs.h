// The glyphs a greeting of one's own may use (made from data/glyphs.txt): one record a glyph,
// its code point (4 bytes, little-endian) and its 16 rows of 8 pixels, bit 7 the leftmost,
// in rising code point order. Every glyph's bottom row is clear. Empty when the build lacks it.
#pragma once

#include <cstdint>
#include <span>

namespace data {

inline constexpr std::size_t kGlyphRecordBytes = 4 + 16;

std::span<const std::uint8_t> Glyphs();

}  // namespace data
