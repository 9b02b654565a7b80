// A person's own greeting text: UTF-8 in, the scroller's lines and the text's own font out, or
// every problem found, each at its line and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "greeting/glyph_set.h"
#include "greeting/text_problem.h"

namespace greeting {

inline constexpr std::size_t kMaxLineCharacters = 40;  // 40 glyphs of 8 pixels fill a row
inline constexpr std::size_t kMaxLines = 2000;
inline constexpr std::size_t kMaxProblems = 20;  // listed; the rest are counted in one more line

struct TextOptions {
  // A line longer than 40 cells goes on in the next, broken at a space (a word longer than a
  // line where it must, with a hyphen); else such a line is refused.
  bool wrap = true;
  bool center = false;  // each line, its spaces at both ends left out, in the middle
};

struct TextResult {
  // Each line ended by a line feed, then the 0 that ends the whole: the empty line after the
  // text's last line feed and the one the 0 ends take turns once the text is through. Empty
  // when there are problems.
  std::vector<std::uint8_t> greeting;
  // The font those bytes index (kFontBytes): each character's glyph at the code it was given.
  std::vector<std::uint8_t> font;
  // The character each code stands for (256, 0 for the codes not used).
  std::vector<char32_t> characters;
  std::vector<Problem> problems;
  bool ok() const { return problems.empty(); }
};

// Why a text's character is refused, as a problem without its place; nothing when the greeting
// shows it. `encoding` names what an ill-formed unit is not.
std::optional<Problem> CharacterProblem(char32_t c, std::string_view encoding);

// UTF-8, or UTF-16 after a byte-order mark; lines end with LF or CR LF, the last one's optional;
// a UTF-8 byte-order mark at the start is skipped. Every character must have a glyph in the
// glyph set, and at most kMaxCharacters different ones are used. A file that is no such text at
// all (a picture, a Word document, a text in Windows-1251) gets one problem that says what it
// looks like; otherwise each kind of problem is one problem at all its places (each script its
// own), the first kMaxProblems listed and one more counting the rest.
TextResult ConvertText(std::span<const std::uint8_t> file, const TextOptions& options = {});

// "NAME:LINE:COLUMN: what is wrong", or "NAME: what is wrong" for the whole text.
std::string Describe(std::string_view name, const Problem& problem);

// For greeting bytes made elsewhere (a card): empty when they keep the scroller's layout and
// use only glyphs of `font` that keep the bottom row clear, each code standing for a character
// of `characters` that a text may hold, else what is wrong. An empty `font` is the built-in one,
// with the built-in text's rules (code page 866 bytes); empty `characters` are checked by the
// glyphs alone.
std::string CheckGreeting(std::span<const std::uint8_t> greeting,
                          std::span<const std::uint8_t> font = {},
                          std::span<const char32_t> characters = {});

// The words of a greeting as UTF-8, its lines each ended by a line feed: each code read as the
// character `characters` gives it, or with none given as code page 866 (the built-in text and
// cards made before the font travelled in them).
std::string WordsOf(std::span<const std::uint8_t> greeting, std::span<const char32_t> characters);

// How many lines the scroller feeds in before only empty lines follow, the line the 0 ends
// included (41 for the built-in text).
std::size_t GreetingLines(std::span<const std::uint8_t> greeting);

}  // namespace greeting
