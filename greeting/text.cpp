#include "greeting/text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "base/cp866.h"
#include "data/builtin.h"
#include "greeting/text_encoding.h"

namespace greeting {
namespace {

std::string CodeOf(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

// A character as a message shows it: 'c' (U+XXXX).
std::string Shown(char32_t c) {
  std::string shown(1, '\'');
  shown.append(Utf8(c)).append("' (").append(CodeOf(c)).append(")");
  return shown;
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Variation selectors ask for a character's text or emoji look (❤ and ❤️); the intro has one.
bool IsVariationSelector(char32_t c) {
  return c >= 0xFE00 && c <= 0xFE0F;
}

// A glyph whose bottom row is not blank would be repeated up the screen by the scroller
// wherever the lines after it are shorter, and for ever after the last line.
bool LeavesTrail(std::span<const std::uint8_t> font, std::uint8_t byte) {
  const std::size_t at = std::size_t{byte} * kGlyphRows + (kGlyphRows - 1);
  return at < font.size() && font[at] != 0;
}

// The glyph the scroller draws for `c`, or what is wrong with it.
std::span<const std::uint8_t> GlyphFor(char32_t c, const char* encoding, std::string& what) {
  if (c == kNotACharacter) {
    what = std::string("not ") + encoding;
    return {};
  }
  if (c == '\t') {
    what = "a tab; use spaces (the scroller has no tab stops)";
    return {};
  }
  if (IsControl(c)) {
    what = CodeOf(c) + " is a control character";
    return {};
  }
  auto glyph = GlyphOf(c);
  if (glyph.empty()) glyph = WideGlyphOf(c);
  if (glyph.empty()) what = Shown(c) + " " + WhyNoGlyph(c);
  return glyph;
}

std::string WithThousands(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A character of the text and the column of the file it stands at (0 for a space or hyphen the
// layout adds).
struct Cell {
  char32_t c = 0;
  std::uint32_t column = 0;
  Half half = Half::kWhole;  // a character two cells wide is two cells
};

// One line as the scroller shows it, and the line of the file it comes from.
struct Row {
  std::size_t line = 0;
  std::vector<Cell> cells;
};

bool IsSpace(const Cell& cell) {
  return cell.c == ' ';
}

using Cells = std::span<const Cell>;

// Between two characters two cells wide (Chinese, Japanese, Korean) a line may break anywhere.
bool BreaksBefore(Cells cells, std::size_t at) {
  return IsSpace(cells[at]) || cells[at].half == Half::kLeft || cells[at - 1].half == Half::kRight;
}

std::size_t LeadingSpaces(Cells cells) {
  return static_cast<std::size_t>(std::find_if_not(cells.begin(), cells.end(), IsSpace) -
                                  cells.begin());
}

std::size_t TrailingSpaces(Cells cells) {
  return static_cast<std::size_t>(std::find_if_not(cells.rbegin(), cells.rend(), IsSpace) -
                                  cells.rbegin());
}

// The first row of a line too long for the screen, and where the rest of the line starts.
struct Break {
  std::size_t from = 0, to = 0;  // the cells the row shows
  bool hyphen = false;           // and a hyphen after them
  std::size_t next = 0;
};

// At the last space that fits with a word before it. A first word that fits a line but not
// after the line's indentation keeps only the indentation that leaves room for it; a word
// longer than a line is broken after its last hyphen that fits, else after 39 cells with a
// hyphen added, its indentation left out.
Break BreakOf(Cells cells) {
  const std::size_t lead = LeadingSpaces(cells);
  for (std::size_t at = kMaxLineCharacters; at > lead; --at)
    if (BreaksBefore(cells, at)) return {0, at, false, at};
  const auto word_end =
      std::find_if(cells.begin() + static_cast<std::ptrdiff_t>(lead), cells.end(), IsSpace);
  const auto word = static_cast<std::size_t>(word_end - cells.begin()) - lead;
  if (word <= kMaxLineCharacters) {
    const std::size_t from = lead + word - kMaxLineCharacters;
    return {from, lead + word, false, lead + word};
  }
  for (std::size_t at = lead + kMaxLineCharacters - 1; at > lead; --at)
    if (cells[at].c == '-') return {lead, at + 1, false, at + 1};
  return {lead, lead + kMaxLineCharacters - 1, true, lead + kMaxLineCharacters - 1};
}

class Converter {
 public:
  Converter(DecodedText text, const TextOptions& options)
      : text_(std::move(text)), in_(text_.characters), options_(options) {}

  TextResult Run() {
    if (in_.empty()) Report(1, 1, "the text is empty");
    while (at_ < in_.size()) Line();
    if (row_count_ > kMaxLines) {
      Report(first_line_over_, 1,
             "more than " + WithThousands(kMaxLines) + " lines (the text has " +
                 WithThousands(row_count_) + ")");
    }
    Emit();
    if (unlisted_ > 0) {
      result_.problems.push_back(
          {0, 0, "and " + WithThousands(unlisted_) + " more problem" + (unlisted_ > 1 ? "s" : "")});
    }
    if (!result_.ok()) {
      result_.greeting.clear();
      result_.font.clear();
      result_.characters.clear();
    }
    return std::move(result_);
  }

 private:
  bool LineEndsAt(std::size_t at) const {
    return in_[at] == '\n' || (in_[at] == '\r' && at + 1 < in_.size() && in_[at + 1] == '\n');
  }

  // One line, up to and including its line feed (or the end of the text).
  void Line() {
    ++lines_;
    std::size_t column = 0, wide = 0;
    std::vector<Cell> cells;
    for (; at_ < in_.size() && !LineEndsAt(at_); ++at_) {
      if (IsVariationSelector(in_[at_])) continue;
      ++column;
      const char32_t c = TakeCharacter();
      std::string what;
      const auto at = static_cast<std::uint32_t>(column);
      if (GlyphFor(c, text_.encoding, what).empty()) {
        Report(lines_, column, what);
      } else if (GlyphOf(c).empty()) {
        cells.push_back({c, at, Half::kLeft});
        cells.push_back({c, at, Half::kRight});
        ++wide;
      } else {
        cells.push_back({c, at});
      }
    }
    if (at_ < in_.size() && in_[at_] == '\r') ++at_;
    if (at_ < in_.size()) ++at_;  // the line feed
    Lay(cells, column + wide);
  }

  // The character at at_: with the combining marks that follow it, the letter with those
  // accents when there is one (at_ then stands at the last mark); else it alone.
  char32_t TakeCharacter() {
    std::size_t marks = 0;
    while (marks <= kMaxMarks && at_ + 1 + marks < in_.size() &&
           IsCombiningMark(in_[at_ + 1 + marks]))
      ++marks;
    if (marks == 0 || marks > kMaxMarks) return in_[at_];
    const char32_t composed = Composed(in_[at_], in_.subspan(at_ + 1, marks));
    if (composed == 0) return in_[at_];
    at_ += marks;
    return composed;
  }

  // The line's cells as rows, centred and wrapped as asked; `columns` counts its cells, those
  // of characters with problems included.
  void Lay(Cells cells, std::size_t columns) {
    const std::size_t leading = options_.center ? LeadingSpaces(cells) : 0;
    if (options_.center) {
      const std::size_t trailing = TrailingSpaces(cells.subspan(leading));
      cells = cells.subspan(leading, cells.size() - leading - trailing);
      columns -= leading + trailing;
    }
    if (!options_.wrap) {
      if (columns > kMaxLineCharacters) {
        Report(lines_, leading + kMaxLineCharacters + 1,
               "the line is " + std::to_string(columns) + " characters long; at most " +
                   std::to_string(kMaxLineCharacters) + " fit across the screen");
      }
      Add(cells);
      return;
    }
    // Spaces past the last cell of the screen would only make empty rows.
    while (cells.size() > kMaxLineCharacters && IsSpace(cells.back()))
      cells = cells.first(cells.size() - 1);
    const bool broken = cells.size() > kMaxLineCharacters;
    while (cells.size() > kMaxLineCharacters) {
      const Break at = BreakOf(cells);
      const Cells row = cells.subspan(at.from, at.to - at.from);
      Add(row.first(row.size() - TrailingSpaces(row)), at.hyphen);
      cells = cells.subspan(at.next);
      cells = cells.subspan(LeadingSpaces(cells));
    }
    if (!broken || !cells.empty()) Add(cells);
  }

  // A row, centred as asked; past the line limit only counted, since the text is refused.
  void Add(Cells cells, bool hyphen = false) {
    ++row_count_;
    if (row_count_ > kMaxLines) {
      if (row_count_ == kMaxLines + 1) first_line_over_ = lines_;
      return;
    }
    Row row{lines_, {}};
    const std::size_t shown = cells.size() + (hyphen ? 1 : 0);
    if (options_.center && shown > 0 && shown < kMaxLineCharacters)
      row.cells.assign((kMaxLineCharacters - shown) / 2, Cell{' ', 0});
    row.cells.insert(row.cells.end(), cells.begin(), cells.end());
    if (hyphen) row.cells.push_back({'-', cells.empty() ? 0 : cells.back().column, Half::kWhole});
    rows_.push_back(std::move(row));
  }

  // The rows as the scroller's bytes, each character given its code when first used.
  void Emit() {
    FontBuilder font;
    std::optional<std::pair<const Row*, Cell>> first_too_many;
    std::set<std::pair<char32_t, Half>> too_many;
    std::vector<char32_t> wide;  // in the order of first use
    for (const Row& row : rows_) {
      for (const Cell& cell : row.cells) {
        if (cell.half == Half::kLeft && std::find(wide.begin(), wide.end(), cell.c) == wide.end())
          wide.push_back(cell.c);
        const auto half = HalfOf(WideGlyphOf(cell.c), cell.half);
        const auto glyph = cell.half == Half::kWhole ? GlyphOf(cell.c) : std::span(half);
        if (const auto code = font.Code(cell.c, glyph, cell.half)) {
          result_.greeting.push_back(*code);
          continue;
        }
        if (!first_too_many) first_too_many.emplace(&row, cell);
        too_many.insert({cell.c, cell.half});
      }
      result_.greeting.push_back('\n');
    }
    result_.greeting.push_back(0);
    if (first_too_many) {
      const auto& [row, cell] = *first_too_many;
      Report(row->line, cell.column, TooManyCodes(font.Characters() + too_many.size(), wide));
    }
    result_.font = font.TakeFont();
    result_.characters = font.TakeCharacters();
  }

  // The font has kMaxCharacters codes; a character two cells wide takes two of them.
  static std::string TooManyCodes(std::size_t needed, const std::vector<char32_t>& wide) {
    std::string what = "the text needs " + std::to_string(needed) + " codes of the font and " +
                       std::to_string(kMaxCharacters) + " fit: each different character takes one";
    if (wide.empty()) return what + "; use fewer different characters";
    constexpr std::size_t kNamedWide = 12;
    what += ", and each two cells wide takes two (" + std::to_string(wide.size()) + " here: ";
    for (std::size_t i = 0; i < std::min(wide.size(), kNamedWide); ++i) {
      if (i > 0) what += ' ';
      what += Utf8(wide[i]);
    }
    return what + (wide.size() > kNamedWide ? " …)" : ")");
  }

  // The first kMaxProblems are listed; the rest are only counted.
  void Report(std::size_t line, std::size_t column, std::string what) {
    if (result_.problems.size() < kMaxProblems)
      result_.problems.push_back({line, column, std::move(what)});
    else
      ++unlisted_;
  }

  DecodedText text_;
  std::span<const char32_t> in_;
  TextOptions options_;
  std::size_t at_ = 0;
  std::size_t lines_ = 0;
  std::size_t unlisted_ = 0;
  std::vector<Row> rows_;  // the first kMaxLines
  std::size_t row_count_ = 0;
  std::size_t first_line_over_ = 0;  // the line of the file the first row past them is from
  TextResult result_;
};

}  // namespace

TextResult ConvertText(std::span<const std::uint8_t> file, const TextOptions& options) {
  if (std::string problem = NotATextProblem(file); !problem.empty()) {
    TextResult result;
    result.problems.push_back({0, 0, std::move(problem)});
    return result;
  }
  return Converter(DecodeText(file), options).Run();
}

std::string Describe(std::string_view name, const Problem& problem) {
  if (problem.line == 0) return std::string(name) + ": " + problem.what;
  return std::string(name) + ":" + std::to_string(problem.line) + ":" +
         std::to_string(problem.column) + ": " + problem.what;
}

std::string CheckGreeting(std::span<const std::uint8_t> greeting,
                          std::span<const std::uint8_t> font) {
  // The built-in font's byte 127 is the code page's house symbol, never a letter of a text.
  const bool builtin = font.empty();
  if (builtin) font = data::Font();
  if (greeting.size() < 2 || greeting.back() != 0 || greeting[greeting.size() - 2] != '\n')
    return "the text does not end with a line feed and a 0";
  std::size_t lines = 1;
  std::size_t column = 0;
  for (std::size_t i = 0; i + 1 < greeting.size(); ++i) {
    const std::uint8_t byte = greeting[i];
    if (byte == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    if (byte < kFirstCode || (builtin && byte == 0x7F) || LeavesTrail(font, byte))
      return "line " + std::to_string(lines) + " holds a byte the scroller cannot show";
    if (++column > kMaxLineCharacters)
      return "line " + std::to_string(lines) + " is longer than " +
             std::to_string(kMaxLineCharacters) + " characters";
  }
  if (lines > kMaxLines + 1) return "the text has more than " + WithThousands(kMaxLines) + " lines";
  return {};
}

std::string WordsOf(std::span<const std::uint8_t> greeting, std::span<const char32_t> characters) {
  // The second code of a character is the right half of one two cells wide: the words have it
  // once, at its left half.
  std::vector<bool> right_half(characters.size(), false);
  for (std::size_t code = 0; code < characters.size(); ++code)
    for (std::size_t earlier = 0; earlier < code && characters[code] != 0; ++earlier)
      if (characters[earlier] == characters[code]) right_half[code] = true;
  std::string words;
  for (const std::uint8_t byte : greeting) {
    if (byte < right_half.size() && right_half[byte]) continue;
    if (byte == 0) break;
    if (byte < kFirstCode) {
      words += static_cast<char>(byte);
    } else if (characters.empty()) {
      words += Utf8(base::Cp866ToUnicode(byte));
    } else {
      words +=
          Utf8(byte < characters.size() && characters[byte] != 0 ? characters[byte] : U'\uFFFD');
    }
  }
  return words;
}

std::size_t GreetingLines(std::span<const std::uint8_t> greeting) {
  std::size_t lines = 0;
  for (const std::uint8_t byte : greeting) {
    if (byte >= kFirstCode) continue;
    ++lines;
    if (byte == 0) break;
  }
  return lines;
}

}  // namespace greeting
