// The glyphs a greeting of one's own may use (made from data/glyphs.txt): one record a glyph,
// its code point (4 bytes, little-endian) and its 16 rows of 8 pixels, bit 7 the leftmost,
// in rising code point order. Every glyph's bottom row is clear. Empty when the build lacks it.
#pragma once

#include <cstdint>
#include <span>

namespace data {

inline constexpr std::size_t kGlyphRecordBytes = 4 + 16;

std::span<const std::uint8_t> Glyphs();

// The glyphs of the characters two cells wide (Chinese, Japanese, Korean; made from
// data/wide_glyphs.txt): one record a glyph, its code point (4 bytes, little-endian) and its 16
// rows of 16 pixels, each the left byte then the right one. Every glyph's bottom row is clear.
inline constexpr std::size_t kWideGlyphRecordBytes = 4 + 32;

std::span<const std::uint8_t> WideGlyphs();

// A build that does not carry them (the browser's) is handed them at run time; the bytes must
// outlive their use.
void UseWideGlyphs(std::span<const std::uint8_t> table);

// The glyphs that are letters with accents (made from data/compositions.txt): one record each,
// the glyph's code point, its letter's and its one or two combining marks' in canonical order
// (0 for no second mark), 4 bytes each, little-endian.
inline constexpr std::size_t kCompositionRecordBytes = 4 * 4;

std::span<const std::uint8_t> Compositions();

}  // namespace data
