/*
 * Turns a problem found in a text into the English message a user reads, and its kind into a short
 * hyphenated word. Wording joins two parts: a sentence chosen by the kind, then the further places
 * where the same problem occurs. Which fields of the problem matter depends on the kind: some
 * sentences are built from its characters, others from its name, option or count, so whoever fills
 * in a problem must set the ones its sentence reads. The small helpers keep singular and plural in
 * step across a sentence. Nothing here keeps state between calls, so they may come in any order.
 */
#include "greeting/text_problem.h"

#include <algorithm>
#include <cstdio>

#include "greeting/glyph_set.h"
#include "greeting/text.h"
#include "greeting/text_encoding.h"

namespace greeting {
namespace {

// A row of the table below. The name views a string literal, so a view handed out by InvisibleName
// stays valid for the whole run.
struct Named {
  char32_t c;
  std::string_view name;
};

// Characters that draw nothing, each with its Unicode name: a message that quoted one would
// show empty quotes.
constexpr Named kInvisible[] = {
    {0x00AD, "SOFT HYPHEN"},
    {0x034F, "COMBINING GRAPHEME JOINER"},
    {0x061C, "ARABIC LETTER MARK"},
    {0x180E, "MONGOLIAN VOWEL SEPARATOR"},
    {0x200B, "ZERO WIDTH SPACE"},
    {0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, "ZERO WIDTH JOINER"},
    {0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, "RIGHT-TO-LEFT MARK"},
    {0x2028, "LINE SEPARATOR"},
    {0x2029, "PARAGRAPH SEPARATOR"},
    {0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, "RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, "LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x2060, "WORD JOINER"},
    {0x2061, "FUNCTION APPLICATION"},
    {0x2062, "INVISIBLE TIMES"},
    {0x2063, "INVISIBLE SEPARATOR"},
    {0x2064, "INVISIBLE PLUS"},
    {0x2066, "LEFT-TO-RIGHT ISOLATE"},
    {0x2067, "RIGHT-TO-LEFT ISOLATE"},
    {0x2068, "FIRST STRONG ISOLATE"},
    {0x2069, "POP DIRECTIONAL ISOLATE"},
    {0x206A, "INHIBIT SYMMETRIC SWAPPING"},
    {0x206B, "ACTIVATE SYMMETRIC SWAPPING"},
    {0x206C, "INHIBIT ARABIC FORM SHAPING"},
    {0x206D, "ACTIVATE ARABIC FORM SHAPING"},
    {0x206E, "NATIONAL DIGIT SHAPES"},
    {0x206F, "NOMINAL DIGIT SHAPES"},
    {0x3164, "HANGUL FILLER"},
    {0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
    {0xFFF9, "INTERLINEAR ANNOTATION ANCHOR"},
    {0xFFFA, "INTERLINEAR ANNOTATION SEPARATOR"},
    {0xFFFB, "INTERLINEAR ANNOTATION TERMINATOR"},
    {0xE0001, "LANGUAGE TAG"},
};

// Shared by the control and the invisible characters, so both lists are cut at the same length;
// those left over are given as a number.
constexpr std::size_t kMaxNamed = 4;  // characters a message names one by one

// Pads to four hex digits and grows when more are needed: 7 gives U+0007, 0x1F600 gives U+1F600.
// Even a full 32-bit value takes 10 characters and the ending zero, so 16 bytes are enough.
std::string CodeOf(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

// A character as a message shows it: 'c' (U+XXXX), or NAME (U+XXXX) when it draws nothing.
std::string Shown(char32_t c) {
  // The name is tried first because the quoted form below would show nothing between its quotes
  // for these characters.
  if (const auto name = InvisibleName(c)) return std::string(*name) + " (" + CodeOf(c) + ")";
  std::string shown(1, '\'');
  shown.append(Utf8(c)).append("' (").append(CodeOf(c)).append(")");
  return shown;
}

// Picks the wording for n; everything but exactly 1 takes the plural, 0 included. The number
// itself is not written, so a caller that wants it adds it in front.
std::string Plural(std::size_t n, std::string_view one, std::string_view many) {
  return std::string(n == 1 ? one : many);
}

// "'x' (U+0078)", "'x' (U+0078) and 3 more <noun>".
std::string Subject(const Problem& p, std::string_view noun) {
  // Only the first character is shown in full. The noun appears only when there are more, so a
  // sentence must make sense both with and without it.
  std::string s = p.characters.empty() ? std::string() : Shown(p.characters.front());
  if (p.characters.size() > 1)
    s += " and " + std::to_string(p.characters.size() - 1) + " more " + std::string(noun);
  return s;
}

// Is, or are for more than one character.
std::string Be(const Problem& p) {
  return p.characters.size() > 1 ? "are" : "is";
}

// "(U+0007, U+0008 and 2 more)" for characters shown by code alone.
std::string Codes(const std::vector<char32_t>& characters) {
  std::string s;
  // No more than kMaxNamed codes are written out; an empty list gives an empty string.
  const std::size_t named = std::min(characters.size(), kMaxNamed);
  for (std::size_t i = 0; i < named; ++i) {
    // The test is against the full size, not `named`, so "and" joins the last code only when none
    // is left out. Three characters give "U+0007, U+0008 and U+000B"; six give four codes parted
    // by commas, then " and 2 more" from the line after the loop.
    if (i > 0) s += i + 1 == characters.size() ? " and " : ", ";
    s += CodeOf(characters[i]);
  }
  if (characters.size() > named) s += " and " + std::to_string(characters.size() - named) + " more";
  return s;
}

std::string ScriptsShown() {
  return "; the greeting can show " + std::string(kScriptsShown);
}

// The first place is not among `more`, hence "also". With 3:5 and 7:1 in `more` the result is "
// (also at 3:5 and 7:1)"; with 1200 unlisted as well it is " (also at 3:5, 7:1 and 1,200 more
// places)". The "and" moves to the final item, whichever that is.
std::string Places(const Problem& p) {
  if (p.more.empty()) return {};
  std::string s = " (also at ";
  for (std::size_t i = 0; i < p.more.size(); ++i) {
    if (i > 0) s += i + 1 == p.more.size() && p.unlisted == 0 ? " and " : ", ";
    s += std::to_string(p.more[i].line) + ":" + std::to_string(p.more[i].column);
  }
  if (p.unlisted > 0)
    s += " and " + WithThousands(p.unlisted) + Plural(p.unlisted, " more place", " more places");
  return s + ")";
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a sentence; such a kind would get an empty one.
std::string Words(const Problem& p) {
  switch (p.kind) {
    case ProblemKind::kWrongFile:
      // The name follows "this is" directly, so it has to bring its own article; the option is the
      // switch suggested instead, such as --picture.
      return "this is " + p.name + ", not a text: did you mean " + p.option + "?";
    case ProblemKind::kDocument:
      return "this is " + p.name + ", not a plain text: save it as plain text (UTF-8)";
    case ProblemKind::kOtherFile:
      return "this is " + p.name + ", not a text";
    case ProblemKind::kZeroBytes:
      return "this is not a text: it holds zero bytes, as programs and pictures do";
    case ProblemKind::kUtf16WithoutMark:
      return "looks like UTF-16 text without a byte-order mark: save it as UTF-8";
    case ProblemKind::kCodePage:
      return "looks like " + p.name + " text: save it as UTF-8";
    case ProblemKind::kEmpty:
      return "the text is empty";
    case ProblemKind::kIllFormed:
      // The number of bad units is the first place, those in `more` and the unlisted ones
      // together. A single one reads "not UTF-8 (a byte that starts no character)".
      return "not " + p.name +
             Plural(p.unlisted + p.more.size() + 1, " (a byte that starts", " (bytes that start") +
             " no character)";
    case ProblemKind::kTab:
      return "a tab; use spaces (the scroller has no tab stops)";
    case ProblemKind::kControl:
      // Codes alone are used here, since quoting would put the raw control character into the
      // message. One reads "U+0007 is a control character", two "U+0007 and U+0008 are control
      // characters".
      return Codes(p.characters) + " " + Be(p) + Plural(p.characters.size(), " a", "") +
             " control character" + Plural(p.characters.size(), "", "s");
    case ProblemKind::kOldMacLineEnds:
      return "the lines end with CR alone, as on old Macs: save the text with LF or CR LF line "
             "ends";
    case ProblemKind::kInvisible: {
      std::string s;
      // Joined by the same rule as in Codes, but through Shown, so that each listed character
      // comes with its name.
      const std::size_t named = std::min(p.characters.size(), kMaxNamed);
      for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) s += i + 1 == p.characters.size() ? " and " : ", ";
        s += Shown(p.characters[i]);
      }
      if (p.characters.size() > named)
        s += " and " + std::to_string(p.characters.size() - named) + " more";
      return s + " " + Be(p) +
             Plural(p.characters.size(), " an invisible character", " invisible characters") +
             ", which the greeting cannot show: delete " +
             Plural(p.characters.size(), "it", "them");
    }
    case ProblemKind::kRightToLeft:
      // With several characters the script's name is used twice, once in the noun and once after
      // the verb: "... and 3 more Hebrew letters are Hebrew, written right to left".
      return Subject(p, p.name + " letters") + " " + Be(p) + " " + p.name +
             ", written right to left: the greeting runs left to right only" + ScriptsShown();
    case ProblemKind::kShaped:
      return Subject(p, p.name + " letters") + " " + Be(p) + " " + p.name +
             ", whose letters join and change shape: the greeting draws each character on its "
             "own" +
             ScriptsShown();
    case ProblemKind::kWide:
      return Subject(p, "such characters") + " " + Be(p) + " " + p.name +
             ", two cells wide, which the intro's font does not have: it has the Chinese, "
             "Japanese and Korean characters in common use";
    case ProblemKind::kCombiningMark:
      return Subject(p, "accents") + " " + Be(p) +
             Plural(p.characters.size(), " a combining accent", " combining accents") +
             ": type the accented letter itself";
    case ProblemKind::kSmears:
      return Subject(p, "such characters") + " cannot be used: " +
             Plural(p.characters.size(), "its glyph reaches", "their glyphs reach") +
             " the bottom of the character cell and would smear up the screen";
    case ProblemKind::kSymbol:
      // The singular needs "a symbol" after the verb; in the plural Subject has already said
      // "symbols", so nothing is added. The emoji sentence works the same way.
      return Subject(p, "symbols") + " " + Be(p) + Plural(p.characters.size(), " a symbol", "") +
             " not in the font; it has " + std::string(kDrawnSymbols);
    case ProblemKind::kEmoji:
      return Subject(p, "emoji") + " " + Be(p) + Plural(p.characters.size(), " an emoji", "") +
             " not in the font; it has " + std::string(kDrawnSymbols);
    case ProblemKind::kNoGlyph:
      return Subject(p, "characters") + " " + Be(p) + " not in the intro's font";
    case ProblemKind::kLineTooLong: {
      // Each place stands for one long line, so the places add up to the number of lines, while
      // `count` is the length of the longest. One line of 57 gives "the line is 57 characters
      // long; at most 40 fit"; three give "3 lines are longer; the longest is 57 characters long".
      const std::size_t lines = 1 + p.more.size() + p.unlisted;
      return (lines == 1 ? "the line is "
                         : WithThousands(lines) + " lines are longer; the longest is ") +
             std::to_string(p.count) + " characters long; at most " +
             std::to_string(kMaxLineCharacters) +
             " fit across the screen (without --no-wrap long lines wrap at a space)";
    }
    case ProblemKind::kTooManyLines:
      return "more than " + WithThousands(kMaxLines) + " lines (the text has " +
             WithThousands(p.count) + ")";
    case ProblemKind::kTooManyCharacters: {
      // A character two cells wide takes two codes.
      std::string what = "the text needs " + std::to_string(p.count) + " codes of the font and " +
                         std::to_string(kMaxCharacters) +
                         " fit: each different character takes one";
      // An empty list means no two-cell characters to blame, so the part explaining their double
      // cost is left out.
      if (p.characters.empty()) return what + "; use fewer different characters";
      // Higher than kMaxNamed because these are written bare, without quotes or codes. With 15 of
      // them the message says 15, shows 12 and ends in an ellipsis.
      constexpr std::size_t kNamedWide = 12;
      what +=
          ", and each two cells wide takes two (" + std::to_string(p.characters.size()) + " here: ";
      for (std::size_t i = 0; i < std::min(p.characters.size(), kNamedWide); ++i) {
        if (i > 0) what += ' ';
        what += Utf8(p.characters[i]);
      }
      return what + (p.characters.size() > kNamedWide ? " …)" : ")");
    }
    case ProblemKind::kMoreProblems:
      return "and " + WithThousands(p.count) + Plural(p.count, " more problem", " more problems");
  }
  // Reached only by a value that none of the cases names.
  return {};
}

}  // namespace

std::string WithThousands(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5, giving 1,234,567. The test on i keeps 123456 from starting with a
    // comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::optional<std::string_view> InvisibleName(char32_t c) {
  // The binary search relies on kInvisible being in ascending order of code; a row added out of
  // order could make lookups miss it or its neighbours.
  const auto at = std::lower_bound(std::begin(kInvisible), std::end(kInvisible), c,
                                   [](const Named& n, char32_t v) { return n.c < v; });
  // The search stops at the first row not below c, which need not be c itself: 0x200A lands on the
  // row of 0x200B and must not take its name.
  if (at != std::end(kInvisible) && at->c == c) return at->name;
  // The tag characters share one name instead of having a row each; the code that Shown adds tells
  // them apart, as in "TAG (U+E0041)".
  if (c >= 0xE0020 && c <= 0xE007F) return "TAG";
  return std::nullopt;
}

// Unlike Wording this depends on the kind alone, so two problems of one kind get the same word
// whatever their characters or places.
std::string_view KindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kWrongFile:
      return "wrong-file";
    case ProblemKind::kDocument:
      return "document";
    case ProblemKind::kOtherFile:
      return "other-file";
    case ProblemKind::kZeroBytes:
      return "zero-bytes";
    case ProblemKind::kUtf16WithoutMark:
      return "utf16-without-mark";
    case ProblemKind::kCodePage:
      return "code-page";
    case ProblemKind::kEmpty:
      return "empty";
    case ProblemKind::kIllFormed:
      return "ill-formed";
    case ProblemKind::kTab:
      return "tab";
    case ProblemKind::kControl:
      return "control";
    case ProblemKind::kOldMacLineEnds:
      return "old-mac-line-ends";
    case ProblemKind::kInvisible:
      return "invisible";
    case ProblemKind::kRightToLeft:
      return "right-to-left";
    case ProblemKind::kShaped:
      return "shaped";
    case ProblemKind::kWide:
      return "wide";
    case ProblemKind::kCombiningMark:
      return "combining-mark";
    case ProblemKind::kSmears:
      return "smears";
    case ProblemKind::kSymbol:
      return "symbol";
    case ProblemKind::kEmoji:
      return "emoji";
    case ProblemKind::kNoGlyph:
      return "no-glyph";
    case ProblemKind::kLineTooLong:
      return "line-too-long";
    case ProblemKind::kTooManyLines:
      return "too-many-lines";
    case ProblemKind::kTooManyCharacters:
      return "too-many-characters";
    case ProblemKind::kMoreProblems:
      return "more-problems";
  }
  return {};
}

// The first place and the text's name are not part of the result; a caller that wants them puts
// them in front.
std::string Wording(const Problem& problem) {
  return Words(problem) + Places(problem);
}

}  // namespace greeting
