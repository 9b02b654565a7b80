#include "greeting/text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "data/builtin.h"
#include "greeting/text_encoding.h"
#include "pc/cp866.h"

namespace greeting {
namespace {

constexpr std::uint8_t kFirstPrintable = 32;
constexpr int kGlyphRows = 16;

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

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

// A glyph whose bottom row is not blank would be repeated up the screen by the scroller
// wherever the lines after it are shorter, and for ever after the last line.
bool LeavesTrail(std::uint8_t byte) {
  const auto font = data::Font();
  const std::size_t at = std::size_t{byte} * kGlyphRows + (kGlyphRows - 1);
  return at < font.size() && font[at] != 0;
}

// The byte the scroller draws for `c`, or what is wrong with it.
std::optional<std::uint8_t> ToGreetingByte(char32_t c, const char* encoding, std::string& what) {
  if (c == kNotACharacter) {
    what = std::string("not ") + encoding;
    return std::nullopt;
  }
  if (c == '\t') {
    what = "a tab; use spaces (the scroller has no tab stops)";
    return std::nullopt;
  }
  if (IsControl(c)) {
    what = CodeOf(c) + " is a control character";
    return std::nullopt;
  }
  const auto byte = pc::UnicodeToCp866(c);
  if (!byte) {
    what = Shown(c) + " is not in code page 866";
    return std::nullopt;
  }
  if (LeavesTrail(*byte)) {
    what = Shown(c) +
           " cannot be used: its glyph reaches the bottom of the character cell and would smear "
           "up the screen";
    return std::nullopt;
  }
  return byte;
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

class Converter {
 public:
  explicit Converter(DecodedText text) : text_(std::move(text)), in_(text_.characters) {}

  TextResult Run() {
    if (in_.empty()) Report(1, 1, "the text is empty");
    while (at_ < in_.size()) Line();
    if (lines_ > kMaxLines) {
      Report(kMaxLines + 1, 1,
             "more than " + WithThousands(kMaxLines) + " lines (the text has " +
                 WithThousands(lines_) + ")");
    }
    if (unlisted_ > 0) {
      result_.problems.push_back(
          {0, 0, "and " + WithThousands(unlisted_) + " more problem" + (unlisted_ > 1 ? "s" : "")});
    }
    result_.greeting.push_back(0);
    if (!result_.ok()) result_.greeting.clear();
    return std::move(result_);
  }

 private:
  bool LineEndsAt(std::size_t at) const {
    return in_[at] == '\n' || (in_[at] == '\r' && at + 1 < in_.size() && in_[at + 1] == '\n');
  }

  // One line, up to and including its line feed (or the end of the text).
  void Line() {
    ++lines_;
    std::size_t column = 0;
    for (; at_ < in_.size() && !LineEndsAt(at_); ++at_) {
      ++column;
      std::string what;
      const auto byte = ToGreetingByte(in_[at_], text_.encoding, what);
      if (byte)
        result_.greeting.push_back(*byte);
      else
        Report(lines_, column, what);
    }
    if (column > kMaxLineCharacters) {
      Report(lines_, kMaxLineCharacters + 1,
             "the line is " + std::to_string(column) + " characters long; at most " +
                 std::to_string(kMaxLineCharacters) + " fit across the screen");
    }
    if (at_ < in_.size() && in_[at_] == '\r') ++at_;
    if (at_ < in_.size()) ++at_;  // the line feed
    result_.greeting.push_back('\n');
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
  std::size_t at_ = 0;
  std::size_t lines_ = 0;
  std::size_t unlisted_ = 0;
  TextResult result_;
};

}  // namespace

TextResult ConvertText(std::span<const std::uint8_t> file) {
  if (std::string problem = NotATextProblem(file); !problem.empty()) {
    TextResult result;
    result.problems.push_back({0, 0, std::move(problem)});
    return result;
  }
  return Converter(DecodeText(file)).Run();
}

std::string Describe(std::string_view name, const Problem& problem) {
  if (problem.line == 0) return std::string(name) + ": " + problem.what;
  return std::string(name) + ":" + std::to_string(problem.line) + ":" +
         std::to_string(problem.column) + ": " + problem.what;
}

std::string CheckGreeting(std::span<const std::uint8_t> greeting) {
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
    if (byte < kFirstPrintable || byte == 0x7F || LeavesTrail(byte))
      return "line " + std::to_string(lines) + " holds a byte the scroller cannot show";
    if (++column > kMaxLineCharacters)
      return "line " + std::to_string(lines) + " is longer than " +
             std::to_string(kMaxLineCharacters) + " characters";
  }
  if (lines > kMaxLines + 1) return "the text has more than " + WithThousands(kMaxLines) + " lines";
  return {};
}

std::size_t GreetingLines(std::span<const std::uint8_t> greeting) {
  std::size_t lines = 0;
  for (const std::uint8_t byte : greeting) {
    if (byte >= kFirstPrintable) continue;
    ++lines;
    if (byte == 0) break;
  }
  return lines;
}

}  // namespace greeting
