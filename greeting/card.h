// A greeting kept as one file, FILE.vesna: the text, font, picture and tune in use, each in a chunk
// of its own with its length and a CRC-32, so a damaged or cut-short card is refused whole.
//
//   8 bytes   "VESNACD1"
//   chunks    4-byte type, 4-byte length L (little-endian), L bytes, CRC-32 (zlib's, little-
//             endian) of the type and the L bytes
//   types     "TEXT" the greeting text (lines of font codes ended by line feeds, then a 0)
//             "FONT" the 4,096-byte font the text's codes index, then the character each
//                    code stands for: 256 code points of 4 bytes (little-endian), 0 for none
//             "PICT" the 65,078-byte BMP
//             "TUNE" the module
//             "LOGO" the burning logo's 64,000 bytes, drawn from a title of one's own
//             "TITL" that title's words, UTF-8, so the card can be opened to be changed
//             "WRDS" the text's words as typed, so the card opens to them: a byte of layout
//                    flags (1 wrapped, 2 centred), then UTF-8; they must give the TEXT and
//                    FONT chunks as the text's option lays them out
//             "END " length 0, the last chunk; nothing may follow it
//
// Each type appears at most once, in any order; one that is missing means the built-in item.
// A FONT needs a TEXT; a TEXT without a FONT (cards made before the font travelled) is in code
// page 866 and shown with the built-in font.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "greeting/text.h"

namespace greeting {

inline constexpr std::size_t kMaxCardBytes = 1 << 20;

struct Card {
  // Empty: not in the card.
  std::vector<std::uint8_t> text;
  std::vector<std::uint8_t> font;    // kFontBytes, or empty: the built-in font
  std::vector<char32_t> characters;  // with a font: the character of each of its 256 codes
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> tune;
  std::vector<std::uint8_t> logo;
  std::vector<std::uint8_t> title;  // UTF-8
  std::vector<std::uint8_t> words;  // the text's words as typed, UTF-8; empty: not kept
  TextOptions layout;               // with words: how they were laid out
};

std::vector<std::uint8_t> WriteCard(const Card& card);

// The card's items, each checked as its own option checks it; on any fault, nothing but
// `problem`, which says what is wrong.
bool ReadCard(std::span<const std::uint8_t> bytes, Card& card, std::string& problem);

}  // namespace greeting
