// The characters of a text file: UTF-8, or UTF-16 when it starts with a byte-order mark; and,
// for a file that is neither, what it most likely is, so that one line can say so instead of a
// problem for every byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "greeting/text_problem.h"

namespace greeting {

// Stands for a byte, or a UTF-16 unit, that starts no well-formed character.
inline constexpr char32_t kNotACharacter = 0xFFFFFFFF;

struct DecodedText {
  std::vector<char32_t> characters;  // the byte-order mark left out
  const char* encoding = "UTF-8";    // what an ill-formed unit is not
};

DecodedText DecodeText(std::span<const std::uint8_t> file);

// `c` written in UTF-8.
std::string Utf8(char32_t c);

// The C0 and C1 control characters, DEL among them.
inline bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Variation selectors ask for a character's text or emoji look (❤ and ❤️); the intro has one.
inline bool IsVariationSelector(char32_t c) {
  return c >= 0xFE00 && c <= 0xFE0F;
}

// Why the whole file is no text to convert (a picture, a document, a text in another
// encoding), or nothing when it is to be converted character by character.
std::optional<Problem> NotATextProblem(std::span<const std::uint8_t> file);

// Whether the file reads as text in one of the encodings named above, taken or not.
bool LooksLikeText(std::span<const std::uint8_t> file);

}  // namespace greeting
