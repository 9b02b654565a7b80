#include "greeting/text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "base/cp866.h"
#include "data/builtin.h"
#include "greeting/text_encoding.h"
#include "greeting/text_problem.h"

namespace greeting {
namespace {

// A glyph whose bottom row is not blank would be repeated up the screen by the scroller
// wherever the lines after it are shorter, and for ever after the last line.
bool LeavesTrail(std::span<const std::uint8_t> font, std::uint8_t byte) {
  const std::size_t at = std::size_t{byte} * kGlyphRows + (kGlyphRows - 1);
  return at < font.size() && font[at] != 0;
}

ProblemKind KindOf(Lack lack) {
  switch (lack) {
    case Lack::kRightToLeft:
      return ProblemKind::kRightToLeft;
    case Lack::kShaped:
      return ProblemKind::kShaped;
    case Lack::kWide:
      return ProblemKind::kWide;
    case Lack::kCombiningMark:
      return ProblemKind::kCombiningMark;
    case Lack::kSmears:
      return ProblemKind::kSmears;
    case Lack::kSymbol:
      return ProblemKind::kSymbol;
    case Lack::kEmoji:
      return ProblemKind::kEmoji;
    case Lack::kOther:
      break;
  }
  return ProblemKind::kNoGlyph;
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
    if (std::all_of(in_.begin(), in_.end(), IsVariationSelector))
      Report({.kind = ProblemKind::kEmpty}, 1, 1);
    while (at_ < in_.size()) Line();
    if (row_count_ > kMaxLines)
      Report({.kind = ProblemKind::kTooManyLines, .count = row_count_}, first_line_over_, 1);
    Emit();
    if (unlisted_ > 0)
      problems_.push_back({.kind = ProblemKind::kMoreProblems, .count = unlisted_});
    result_.problems = std::move(problems_);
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
      const auto at = static_cast<std::uint32_t>(column);
      if (auto problem = CharacterProblem(c, text_.encoding)) {
        if (c == '\r') problem = Problem{.kind = ProblemKind::kOldMacLineEnds};
        Report(std::move(*problem), lines_, column);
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
        Report({.kind = ProblemKind::kLineTooLong, .count = columns}, lines_,
               leading + kMaxLineCharacters + 1);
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
      Report({.kind = ProblemKind::kTooManyCharacters,
              .characters = wide,
              .count = font.Characters() + too_many.size()},
             row->line, cell.column);
    }
    result_.font = font.TakeFont();
    result_.characters = font.TakeCharacters();
  }

  // Problems of a kind (of a script, for the scripts) are one problem with every place and
  // character; the first kMaxProblems are listed, the rest only counted.
  void Report(Problem problem, std::size_t line, std::size_t column) {
    const auto same = std::find_if(problems_.begin(), problems_.end(), [&](const Problem& p) {
      return p.kind == problem.kind && p.name == problem.name;
    });
    if (same == problems_.end()) {
      if (problems_.size() == kMaxProblems) {
        ++unlisted_;
        return;
      }
      problem.line = line;
      problem.column = column;
      problems_.push_back(std::move(problem));
      return;
    }
    if (same->more.size() < kMaxPlaces)
      same->more.push_back({line, column});
    else
      ++same->unlisted;
    for (const char32_t c : problem.characters)
      if (std::find(same->characters.begin(), same->characters.end(), c) == same->characters.end())
        same->characters.push_back(c);
    same->count = std::max(same->count, problem.count);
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
  std::vector<Problem> problems_;
  TextResult result_;
};

}  // namespace

std::optional<Problem> CharacterProblem(char32_t c, std::string_view encoding) {
  if (c == kNotACharacter)
    return Problem{.kind = ProblemKind::kIllFormed, .name = std::string(encoding)};
  if (c == '\t') return Problem{.kind = ProblemKind::kTab};
  if (IsControl(c)) return Problem{.kind = ProblemKind::kControl, .characters = {c}};
  if (InvisibleName(c)) return Problem{.kind = ProblemKind::kInvisible, .characters = {c}};
  if (!GlyphOf(c).empty() || !WideGlyphOf(c).empty()) return std::nullopt;
  const NoGlyph why = WhyNoGlyph(c);
  return Problem{.kind = KindOf(why.lack),
                 .characters = {c},
                 .name = why.script == nullptr ? std::string() : why.script};
}

TextResult ConvertText(std::span<const std::uint8_t> file, const TextOptions& options) {
  if (auto problem = NotATextProblem(file)) {
    TextResult result;
    result.problems.push_back(std::move(*problem));
    return result;
  }
  return Converter(DecodeText(file), options).Run();
}

std::string Describe(std::string_view name, const Problem& problem) {
  if (problem.line == 0) return std::string(name) + ": " + Wording(problem);
  return std::string(name) + ":" + std::to_string(problem.line) + ":" +
         std::to_string(problem.column) + ": " + Wording(problem);
}

std::string CheckGreeting(std::span<const std::uint8_t> greeting,
                          std::span<const std::uint8_t> font,
                          std::span<const char32_t> characters) {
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
    const std::string at = "line " + std::to_string(lines) + ": ";
    if (byte < kFirstCode || (builtin && byte == 0x7F))
      return at + "a byte the scroller cannot show";
    const char32_t c = byte < characters.size() ? characters[byte] : 0;
    if (!characters.empty() && c == 0)
      return at + "code " + std::to_string(byte) + " stands for no character";
    if (!characters.empty()) {
      if (const auto problem = CharacterProblem(c, "UTF-8")) return at + Wording(*problem);
    }
    if (LeavesTrail(font, byte)) {
      return at + "the glyph of code " + std::to_string(byte) +
             (characters.empty() ? std::string() : " (" + Utf8(c) + ")") +
             " reaches the bottom of its cell and would smear up the screen";
    }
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
