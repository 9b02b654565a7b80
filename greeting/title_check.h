// The checks of a title that need none of its fonts: what a card holds is checked with them, so
// that reading a card does not bring the fonts into a program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace greeting {

// The title's characters in lines, accents composed and spaces at the ends left out; false
// with `problem` set when they are no title's words, or when `has_glyph` (if given) says the
// fonts lack one of them.
bool SplitTitle(std::string_view title, std::vector<std::u32string>& lines, std::string& problem,
                bool (*has_glyph)(char32_t));

// The words as a card may hold them: UTF-8, one or two lines, at most kMaxTitleCharacters.
std::string CheckTitleWords(std::string_view title);

}  // namespace greeting
