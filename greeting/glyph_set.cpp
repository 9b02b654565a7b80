#include "greeting/glyph_set.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "data/glyphs.h"

namespace greeting {
namespace {

std::uint32_t CodePointOf(std::span<const std::uint8_t> table, std::size_t index,
                          std::size_t record) {
  const std::uint8_t* at = &table[index * record];
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

struct Range {
  char32_t first, last;
  const char* name;
};

// Scripts the scroller cannot draw: it writes left to right, one glyph a cell, each on its own.
struct Refusal {
  char32_t first, last;
  const char* script;
  Lack lack;
};

constexpr Refusal kRefused[] = {
    {0x0590, 0x05FF, "Hebrew", Lack::kRightToLeft},
    {0x0600, 0x06FF, "Arabic", Lack::kRightToLeft},
    {0x0700, 0x074F, "Syriac", Lack::kRightToLeft},
    {0x0750, 0x077F, "Arabic", Lack::kRightToLeft},
    {0x0780, 0x07BF, "Thaana", Lack::kRightToLeft},
    {0x07C0, 0x07FF, "N'Ko", Lack::kRightToLeft},
    {0x0800, 0x08FF, "Arabic", Lack::kRightToLeft},
    {0x0900, 0x097F, "Devanagari", Lack::kShaped},
    {0x0980, 0x09FF, "Bengali", Lack::kShaped},
    {0x0A00, 0x0A7F, "Gurmukhi", Lack::kShaped},
    {0x0A80, 0x0AFF, "Gujarati", Lack::kShaped},
    {0x0B00, 0x0B7F, "Oriya", Lack::kShaped},
    {0x0B80, 0x0BFF, "Tamil", Lack::kShaped},
    {0x0C00, 0x0C7F, "Telugu", Lack::kShaped},
    {0x0C80, 0x0CFF, "Kannada", Lack::kShaped},
    {0x0D00, 0x0D7F, "Malayalam", Lack::kShaped},
    {0x0D80, 0x0DFF, "Sinhala", Lack::kShaped},
    {0x0E00, 0x0E7F, "Thai", Lack::kShaped},
    {0x0E80, 0x0EFF, "Lao", Lack::kShaped},
    {0x0F00, 0x0FFF, "Tibetan", Lack::kShaped},
    {0x1000, 0x109F, "Myanmar", Lack::kShaped},
    {0x1100, 0x11FF, "Korean (Hangul)", Lack::kWide},
    {0x1780, 0x17FF, "Khmer", Lack::kShaped},
    {0x2E80, 0x2FDF, "Chinese, Japanese or Korean (CJK)", Lack::kWide},
    {0x3000, 0x303F, "Chinese, Japanese or Korean (CJK)", Lack::kWide},
    {0x3040, 0x309F, "Japanese (Hiragana)", Lack::kWide},
    {0x30A0, 0x30FF, "Japanese (Katakana)", Lack::kWide},
    {0x3100, 0x312F, "Chinese (Bopomofo)", Lack::kWide},
    {0x3130, 0x318F, "Korean (Hangul)", Lack::kWide},
    {0x3190, 0x9FFF, "Chinese, Japanese or Korean (CJK)", Lack::kWide},
    {0xA000, 0xA4CF, "Yi", Lack::kWide},
    {0xAC00, 0xD7AF, "Korean (Hangul)", Lack::kWide},
    {0xF900, 0xFAFF, "Chinese, Japanese or Korean (CJK)", Lack::kWide},
    {0xFB1D, 0xFB4F, "Hebrew", Lack::kRightToLeft},
    {0xFB50, 0xFDFF, "Arabic", Lack::kRightToLeft},
    {0xFE70, 0xFEFE, "Arabic", Lack::kRightToLeft},
    {0xFF00, 0xFFEF, "full-width (CJK)", Lack::kWide},
    {0x20000, 0x3FFFF, "Chinese, Japanese or Korean (CJK)", Lack::kWide},
};

// Characters without glyphs that are worth a word more.
struct Kind {
  char32_t first, last;
  Lack lack;
};

constexpr Kind kKinds[] = {
    {0x0300, 0x036F, Lack::kCombiningMark},
    // Box drawing, blocks and inverse symbols fill their cell to the bottom edge.
    {0x2500, 0x259F, Lack::kSmears},
    {0x25D8, 0x25D9, Lack::kSmears},
    {0x2600, 0x27BF, Lack::kSymbol},
    {0x1F000, 0x1FAFF, Lack::kEmoji},
};

struct Composition {
  char32_t composed = 0, letter = 0;
  std::array<char32_t, kMaxMarks> marks{};
};

Composition CompositionAt(std::span<const std::uint8_t> table, std::size_t record) {
  auto at = [&](std::size_t k) {
    const std::uint8_t* p = &table[record * data::kCompositionRecordBytes + 4 * k];
    return static_cast<char32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                 static_cast<std::uint32_t>(p[3]) << 24);
  };
  return {at(0), at(1), {at(2), at(3)}};
}

// Unicode's canonical combining class of the marks Latin letters take: marks below the letter
// (220), the horn (216) and the cedilla and ogonek (202) sort before those above (230).
int CombiningClass(char32_t mark) {
  if (mark == 0x031B) return 216;
  if (mark == 0x0321 || mark == 0x0322 || mark == 0x0327 || mark == 0x0328) return 202;
  const bool below = (mark >= 0x0316 && mark <= 0x0319) || (mark >= 0x031C && mark <= 0x0320) ||
                     (mark >= 0x0323 && mark <= 0x0326) || (mark >= 0x0329 && mark <= 0x0333) ||
                     (mark >= 0x0339 && mark <= 0x033C);
  return below ? 220 : 230;
}

}  // namespace

char32_t Composed(char32_t letter, std::span<const char32_t> marks) {
  const auto table = data::Compositions();
  const std::size_t records = table.size() / data::kCompositionRecordBytes;
  std::array<char32_t, kMaxMarks> all{};
  std::size_t count = 0;
  for (std::size_t r = 0; r < records; ++r) {
    const Composition known = CompositionAt(table, r);
    if (known.composed != letter) continue;
    letter = known.letter;
    for (const char32_t mark : known.marks)
      if (mark != 0) all[count++] = mark;
    break;
  }
  if (count + marks.size() > kMaxMarks) return 0;
  for (const char32_t mark : marks) all[count++] = mark;
  std::stable_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count),
                   [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
  for (std::size_t r = 0; r < records; ++r) {
    const Composition known = CompositionAt(table, r);
    if (known.letter == letter && known.marks == all) return known.composed;
  }
  return 0;
}

namespace {

// The glyph of `c` in a table of records of `record` bytes, each a code point and the glyph.
std::span<const std::uint8_t> Find(std::span<const std::uint8_t> table, std::size_t record,
                                   char32_t c) {
  std::size_t low = 0, high = table.size() / record;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::uint32_t code = CodePointOf(table, middle, record);
    if (code == c) return table.subspan(middle * record + 4, record - 4);
    if (code < c)
      low = middle + 1;
    else
      high = middle;
  }
  return {};
}

}  // namespace

std::span<const std::uint8_t> GlyphOf(char32_t c) {
  return Find(data::Glyphs(), data::kGlyphRecordBytes, c);
}

std::span<const std::uint8_t> WideGlyphOf(char32_t c) {
  return Find(data::WideGlyphs(), data::kWideGlyphRecordBytes, c);
}

std::array<std::uint8_t, kGlyphRows> HalfOf(std::span<const std::uint8_t> wide, Half half) {
  std::array<std::uint8_t, kGlyphRows> rows{};
  const std::size_t side = half == Half::kRight ? 1 : 0;
  for (std::size_t r = 0; r < rows.size() && 2 * r + side < wide.size(); ++r)
    rows[r] = wide[2 * r + side];
  return rows;
}

NoGlyph WhyNoGlyph(char32_t c) {
  for (const Refusal& r : kRefused)
    if (r.first <= c && c <= r.last) return {r.lack, r.script};
  for (const Kind& k : kKinds)
    if (k.first <= c && c <= k.last) return {k.lack};
  return {};
}

std::optional<std::uint8_t> FontBuilder::Code(char32_t c, std::span<const std::uint8_t> glyph,
                                              Half half) {
  // Code points take 21 bits: the half goes above them.
  const std::uint32_t key = static_cast<std::uint32_t>(c) | static_cast<std::uint32_t>(half) << 24;
  if (const auto known = codes_.find(key); known != codes_.end()) return known->second;
  if (codes_.size() == kMaxCharacters) return std::nullopt;
  const auto code = static_cast<std::uint8_t>(kFirstCode + codes_.size());
  codes_.emplace(key, code);
  characters_[code] = c;
  std::copy_n(glyph.begin(), std::min<std::size_t>(glyph.size(), kGlyphRows),
              font_.begin() + std::size_t{code} * kGlyphRows);
  return code;
}

}  // namespace greeting
