/*
 * Turns the bytes of a title into lines of characters, or into one line that says why they cannot
 * be a title. SplitTitle goes through the characters once and then judges the lines as a whole;
 * its caller decides through `has_glyph` whether fonts matter. The logo check stands apart and
 * looks only at the bytes of a drawn bitmap.
 */
#include "greeting/title_check.h"

#include <cstdio>

#include "greeting/glyph_set.h"
#include "greeting/text_encoding.h"
#include "greeting/title.h"

namespace greeting {
namespace {

constexpr int kScreenWidth = 320;

std::string Shown(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  // A control character is named by its code alone, which keeps the message on one printable line;
  // é is shown as 'é' (U+00E9).
  if (IsControl(c)) return code;
  return "'" + Utf8(c) + "' (" + code + ")";
}

void TrimSpaces(std::u32string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line.erase(0, line.find_first_not_of(U' '));
}

}  // namespace

bool SplitTitle(std::string_view title, std::vector<std::u32string>& lines, std::string& problem,
                bool (*has_glyph)(char32_t)) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(title.data()),
                                            title.size());
  const DecodedText text = DecodeText(bytes);
  lines.assign(1, {});
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.characters.size(); ++i) {
    char32_t c = text.characters[i];
    // CR is dropped, so CR LF ends one line and a CR alone ends none.
    if (c == '\r') continue;
    if (c == '\n') {
      lines.emplace_back();
      continue;
    }
    if (c == kNotACharacter) {
      problem = "the title is not UTF-8";
      return false;
    }
    if (IsVariationSelector(c)) continue;
    // The marks after a character are tried with it as one composed character, counted and looked
    // up once. If Composed gives 0, `i` stays put and the marks come round as characters of their
    // own.
    std::size_t marks = 0;
    while (marks < kMaxMarks && i + 1 + marks < text.characters.size() &&
           IsCombiningMark(text.characters[i + 1 + marks]))
      ++marks;
    if (marks > 0) {
      if (const char32_t composed = Composed(c, std::span(text.characters).subspan(i + 1, marks))) {
        c = composed;
        i += marks;
      }
    }
    if (IsControl(c)) {
      problem = "the title holds " + Shown(c) + ", a control character";
      return false;
    }
    if (has_glyph != nullptr && !IsCombiningMark(c) && !has_glyph(c)) {
      problem = Shown(c) +
                " is not in the title's fonts (they have Latin, Greek, Cyrillic, Georgian, "
                "Armenian, Chinese, Japanese and Korean letters)";
      return false;
    }
    lines.back() += c;
    ++characters;
  }
  // The characters were counted before this, so spaces at the ends use up the limit, while blank
  // lines are gone before lines are counted.
  for (auto& line : lines) TrimSpaces(line);
  std::erase_if(lines, [](const std::u32string& line) { return line.empty(); });
  if (lines.empty()) {
    problem = "the title is empty";
    return false;
  }
  if (lines.size() > kMaxTitleLines) {
    problem = "the title has " + std::to_string(lines.size()) + " lines; it may have " +
              std::to_string(kMaxTitleLines);
    return false;
  }
  if (characters > kMaxTitleCharacters) {
    problem = "the title is " + std::to_string(characters) + " characters long; at most " +
              std::to_string(kMaxTitleCharacters) + " fit";
    return false;
  }
  return true;
}

std::string CheckTitleWords(std::string_view title) {
  std::vector<std::u32string> lines;
  std::string problem;
  // The result can be ignored: SplitTitle sets `problem` on each path that returns false.
  SplitTitle(title, lines, problem, nullptr);
  return problem;
}

std::string CheckLogo(std::span<const std::uint8_t> logo) {
  if (logo.size() != kLogoBytes)
    return "a logo is " + std::to_string(kLogoBytes) + " bytes, not " + std::to_string(logo.size());
  for (std::size_t at = 0; at < logo.size(); ++at) {
    // Rows are 320 bytes, so byte 13,136 is x 16, y 41, the box's first pixel.
    const int x = static_cast<int>(at % kScreenWidth), y = static_cast<int>(at / kScreenWidth);
    if (logo[at] == 0) continue;
    if (logo[at] != kLogoLit)
      return "byte " + std::to_string(at) + " of the logo is neither 0 nor 254";
    if (y < kLogoTop || y > kLogoBottom || x < kLogoLeft || x > kLogoRight)
      return "the logo has a pixel outside rows 41-147 and columns 16-294";
  }
  return {};
}

}  // namespace greeting
