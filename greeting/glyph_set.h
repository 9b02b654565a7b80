// The glyphs a greeting of one's own may use, and the font it gets: the glyphs of the
// characters its text uses, given codes from 32 upwards in the order the text first uses them.
// The scenes stay as they are: bytes 32-255 of the text index a 256-glyph 8x16 font.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace greeting {

inline constexpr int kGlyphRows = 16;
inline constexpr std::size_t kFontBytes = 256 * kGlyphRows;
inline constexpr std::uint8_t kFirstCode = 32;
inline constexpr std::size_t kMaxCharacters = 256 - kFirstCode;

// Our own drawn hearts, flowers, stars and faces, as UTF-8, separated by spaces.
inline constexpr std::string_view kDrawnSymbols =
    "♥ ♡ ❤ ❣ ★ ☺ ✿ ❀ 🌷 🌸 🌹 🌺 🌼 💐 🙂 😊 😘 😍 💖 💕 "
    "💗";

// The 16 rows of `c`'s glyph, bit 7 the leftmost pixel; empty when there is none.
std::span<const std::uint8_t> GlyphOf(char32_t c);

// A character two cells wide (Chinese, Japanese, Korean) takes two codes of a text's font, its
// glyph's left half and then its right half, so the scroller draws it as two characters.
enum class Half : std::uint8_t { kWhole, kLeft, kRight };

// The 16 rows of 16 pixels of `c`'s glyph two cells wide, each row's left byte then its right
// one; empty when there is none (every character with a GlyphOf has none).
std::span<const std::uint8_t> WideGlyphOf(char32_t c);

// One half of a glyph two cells wide, as the 16 rows of a cell.
std::array<std::uint8_t, kGlyphRows> HalfOf(std::span<const std::uint8_t> wide, Half half);

// The scripts a greeting can be written in, as a refusal names them.
inline constexpr std::string_view kScriptsShown =
    "Latin (Vietnamese too), Greek, Cyrillic, Georgian, Armenian, Chinese, Japanese and Korean";

// Why a character has no glyph.
enum class Lack {
  kRightToLeft,    // its script runs right to left; the scroller left to right only
  kShaped,         // its script's letters join and change shape
  kWide,           // a character two cells wide that the font does not have
  kCombiningMark,  // an accent typed on its own
  kSmears,         // its glyph reaches the cell's bottom row and would smear up the screen
  kSymbol,
  kEmoji,
  kOther,
};

struct NoGlyph {
  Lack lack = Lack::kOther;
  const char* script = nullptr;  // for the script kinds: its name
};

NoGlyph WhyNoGlyph(char32_t c);

inline constexpr std::size_t kMaxMarks = 2;  // on one letter that has a glyph

inline bool IsCombiningMark(char32_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

// The letter with accents that `letter` followed by the combining `marks` stands for, as Unicode
// composes them (in either order where their order does not matter, and onto a letter that has
// accents already: â and U+0301 are ấ); 0 when the glyph set has no such letter.
char32_t Composed(char32_t letter, std::span<const char32_t> marks);

class FontBuilder {
 public:
  // The code of `c` (or of one half of it), its glyph put in the font when it is first used;
  // nothing once all kMaxCharacters codes are given.
  std::optional<std::uint8_t> Code(char32_t c, std::span<const std::uint8_t> glyph,
                                   Half half = Half::kWhole);
  // The codes given (two for a character two cells wide).
  std::size_t Characters() const { return codes_.size(); }
  std::vector<std::uint8_t> TakeFont() { return std::move(font_); }
  // The character of each of the 256 codes, 0 for those not given.
  std::vector<char32_t> TakeCharacters() { return std::move(characters_); }

 private:
  std::unordered_map<std::uint32_t, std::uint8_t> codes_;  // by character and half
  std::vector<std::uint8_t> font_ = std::vector<std::uint8_t>(kFontBytes, 0);
  std::vector<char32_t> characters_ = std::vector<char32_t>(256, 0);
};

}  // namespace greeting
