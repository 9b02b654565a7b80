// A person's own greeting text: UTF-8 in, the scroller's code page 866 lines out, or every
// problem found, each at its line and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace greeting {

inline constexpr std::size_t kMaxLineCharacters = 40;  // 40 glyphs of 8 pixels fill a row
inline constexpr std::size_t kMaxLines = 2000;
inline constexpr std::size_t kMaxProblems = 20;  // listed; the rest are counted in one more line

struct Problem {
  std::size_t line = 0;    // from 1; 0 for what is said of the whole text
  std::size_t column = 0;  // from 1, counted in characters; 0 with line 0
  std::string what;
};

struct TextResult {
  // Each line ended by a line feed, then the 0 that ends the whole: the empty line after the
  // text's last line feed and the one the 0 ends take turns once the text is through. Empty
  // when there are problems.
  std::vector<std::uint8_t> greeting;
  std::vector<Problem> problems;
  bool ok() const { return problems.empty(); }
};

// UTF-8, or UTF-16 after a byte-order mark; lines end with LF or CR LF, the last one's optional;
// a UTF-8 byte-order mark at the start is skipped. Every character must be one the intro's font
// can show in code page 866. A file that is no such text at all (a picture, a Word document, a
// text in Windows-1251) gets one problem that says what it looks like; otherwise the first
// kMaxProblems problems are listed and one more line counts the rest.
TextResult ConvertText(std::span<const std::uint8_t> file);

// "NAME:LINE:COLUMN: what is wrong", or "NAME: what is wrong" for the whole text.
std::string Describe(std::string_view name, const Problem& problem);

// For greeting bytes made elsewhere (a card): empty when they keep the scroller's layout and
// use only characters ConvertText would let through, else what is wrong.
std::string CheckGreeting(std::span<const std::uint8_t> greeting);

// How many lines the scroller feeds in before only empty lines follow, the line the 0 ends
// included (41 for the built-in text).
std::size_t GreetingLines(std::span<const std::uint8_t> greeting);

}  // namespace greeting
