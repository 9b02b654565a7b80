// What is wrong with a greeting text, as a kind with its values, and the one place that words
// each kind in English; the maker page words the same kinds in its own languages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace greeting {

enum class ProblemKind {
  // Of the whole file: `name` says what it is.
  kWrongFile,         // a picture, module or card (`option` takes it)
  kDocument,          // a word processor's file
  kOtherFile,         // an archive, sound, video ...
  kZeroBytes,         // zero bytes, as programs and pictures hold
  kUtf16WithoutMark,  // UTF-16 without its byte-order mark
  kCodePage,          // text in an 8-bit code page
  // Of the text, at its places.
  kEmpty,              // nothing to show (or only invisible variation selectors)
  kIllFormed,          // bytes that start no character of `name` (UTF-8 or UTF-16)
  kTab,                // tabs
  kControl,            // control characters
  kOldMacLineEnds,     // lines ended by CR alone
  kInvisible,          // characters that show nothing
  kRightToLeft,        // a script that runs right to left: `name`
  kShaped,             // a script whose letters join: `name`
  kWide,               // two-cell characters the font does not have: `name`
  kCombiningMark,      // accents typed on their own
  kSmears,             // glyphs that reach the cell's bottom row
  kSymbol,             // symbols the font does not have
  kEmoji,              // emoji the font does not have
  kNoGlyph,            // any other character the font does not have
  kLineTooLong,        // lines longer than 40 cells with --no-wrap: `count` the longest
  kTooManyLines,       // `count` lines as shown
  kTooManyCharacters,  // `count` codes needed, `characters` those two cells wide
  kMoreProblems,       // `count` problems not listed
};

struct Where {
  std::size_t line = 0;    // from 1
  std::size_t column = 0;  // from 1, in characters
  bool operator==(const Where&) const = default;
};

inline constexpr std::size_t kMaxPlaces = 8;  // listed in a message; the rest counted

struct Problem {
  ProblemKind kind = ProblemKind::kEmpty;
  std::size_t line = 0;          // the first place, from 1; 0 for what is said of the whole file
  std::size_t column = 0;        // from 1, counted in characters; 0 with line 0
  std::vector<Where> more = {};  // further places of the same problem, at most kMaxPlaces
  std::size_t unlisted = 0;      // places beyond those
  std::vector<char32_t> characters = {};  // the different characters concerned, first seen first
  std::string name = {};                  // a script, an encoding or what the file is
  std::string option = {};                // the option a file of another kind is for
  std::size_t count = 0;
};

// The kind's name as the page's own wording looks it up: "tab", "emoji", "line-too-long" ...
std::string_view KindName(ProblemKind kind);

// The problem in words, its further places included ("... (also at 3:4 and 5:1)").
std::string Wording(const Problem& problem);

// 1,234,567.
std::string WithThousands(std::size_t n);

// The Unicode name of a character that shows nothing (ZERO WIDTH JOINER), or none.
std::optional<std::string_view> InvisibleName(char32_t c);

}  // namespace greeting
