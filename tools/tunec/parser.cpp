#include "tools/tunec/parser.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace tunec {
namespace {

using Tokens = std::vector<std::string_view>;

constexpr char kComment = ';';
constexpr int kOrderJump = 128;

// Whitespace-separated words of one source line, up to its comment.
Tokens Split(std::string_view line) {
  Tokens tokens;
  std::size_t i = 0;
  while (i < line.size() && line[i] != kComment) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != kComment &&
           !std::isspace(static_cast<unsigned char>(line[i])))
      ++i;
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

std::optional<int> Number(std::string_view text, int base = 10) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || text[0] == '-')
    return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

// Note names in the order of their RAD note numbers 1-12: C# up to the C that ends the octave.
constexpr std::array<std::string_view, 12> kNoteNames = {"C#", "D-", "D#", "E-", "F-", "F#",
                                                         "G-", "G#", "A-", "A#", "B-", "C-"};
constexpr std::uint8_t kNoteC = 12;
constexpr int kHighestOctave = 7;

class Parser {
 public:
  explicit Parser(Diagnostics& errors) : errors_(errors) {}

  void Take(int line, const Tokens& tokens) {
    line_ = line;
    const std::string_view word = tokens[0];
    if (word == "speed") return Speed(tokens);
    if (word == "slow-timer") return SlowTimer(tokens);
    if (word == "instrument") return DefineInstrument(tokens);
    if (word == "order") return Order(tokens);
    if (word == "pattern") return StartPattern(tokens);
    if (std::isdigit(static_cast<unsigned char>(word[0]))) return Row(tokens);
    Error("unknown directive " + Quoted(word));
  }

  Score Finish() {
    line_ = 0;
    CheckInstrumentUses();
    CheckOrder();
    return std::move(score_);
  }

 private:
  void Error(std::string message) { errors_.push_back({line_, std::move(message)}); }
  void ErrorAt(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

  bool Arguments(const Tokens& tokens, std::size_t count) {
    if (tokens.size() == count + 1) return true;
    Error(std::string(tokens[0]) + " takes " + std::to_string(count) + " value" +
          (count == 1 ? "" : "s") + ", not " + std::to_string(tokens.size() - 1));
    return false;
  }

  // A decimal number in [low, high], or an error naming `what`.
  std::optional<int> Ranged(std::string_view text, int low, int high, const std::string& what) {
    const auto value = Number(text);
    if (!value || *value < low || *value > high) {
      Error(what + " " + Quoted(text) + " is not a number from " + std::to_string(low) + " to " +
            std::to_string(high));
      return std::nullopt;
    }
    return value;
  }

  void Speed(const Tokens& tokens) {
    if (!Arguments(tokens, 1)) return;
    if (const auto speed = Ranged(tokens[1], 1, kMaxSpeed, "speed")) score_.speed = *speed;
  }

  void SlowTimer(const Tokens& tokens) {
    if (Arguments(tokens, 0)) score_.slow_timer = true;
  }

  void DefineInstrument(const Tokens& tokens) {
    if (!Arguments(tokens, 1 + kInstrumentBytes)) return;
    const auto number = Ranged(tokens[1], 1, kInstruments - 1, "instrument");
    if (!number) return;
    auto& slot = score_.instruments[*number];
    if (slot) {
      Error("instrument " + std::to_string(*number) + " is already defined on line " +
            std::to_string(slot->source_line));
      return;
    }
    Instrument instrument;
    instrument.source_line = line_;
    for (int i = 0; i < kInstrumentBytes; ++i) {
      const std::string_view text = tokens[2 + i];
      const auto value = text.size() == 2 ? Number(text, 16) : std::nullopt;
      if (!value) {
        Error("register byte " + Quoted(text) + " is not two hex digits");
        return;
      }
      instrument.bytes[i] = static_cast<std::uint8_t>(*value);
    }
    slot = instrument;
  }

  void Order(const Tokens& tokens) {
    if (order_line_ != 0) {
      Error("a second order list (the first is on line " + std::to_string(order_line_) + ")");
      return;
    }
    order_line_ = line_;
    bool read = true;
    for (std::size_t i = 1; i < tokens.size(); ++i) read = OrderEntry(tokens[i]) && read;
    if (read && (score_.order.empty() || score_.order.size() > kMaxOrderLength))
      Error("the order list has " + std::to_string(score_.order.size()) +
            " entries; it needs 1 to 128");
  }

  // "P", "jump:N", either followed by "*K"; false after an error.
  bool OrderEntry(std::string_view text) {
    int copies = 1;
    if (const auto star = text.find('*'); star != std::string_view::npos) {
      const auto count = Ranged(text.substr(star + 1), 1, kMaxOrderLength, "repeat count");
      if (!count) return false;
      copies = *count;
      text = text.substr(0, star);
    }
    std::optional<int> entry;
    constexpr std::string_view kJump = "jump:";
    if (text.starts_with(kJump)) {
      const auto target = Ranged(text.substr(kJump.size()), 0, kMaxOrderLength - 1, "jump target");
      if (target) entry = kOrderJump + *target;
    } else {
      entry = Ranged(text, 0, kPatterns - 1, "pattern");
    }
    if (!entry) return false;
    score_.order.insert(score_.order.end(), copies, static_cast<std::uint8_t>(*entry));
    return true;
  }

  void StartPattern(const Tokens& tokens) {
    pattern_ = nullptr;
    if (!Arguments(tokens, 1)) return;
    const auto number = Ranged(tokens[1], 0, kPatterns - 1, "pattern");
    if (!number) return;
    if (pattern_lines_[*number] != 0) {
      Error("pattern " + std::to_string(*number) + " is already written on line " +
            std::to_string(pattern_lines_[*number]));
      return;
    }
    pattern_lines_[*number] = line_;
    pattern_ = &score_.patterns[*number];
  }

  void Row(const Tokens& tokens) {
    if (pattern_ == nullptr) {
      Error("a row outside any pattern (start one with 'pattern N')");
      return;
    }
    const auto number = Ranged(tokens[0], 0, kLines - 1, "line");
    if (!number) return;
    if (!pattern_->lines.empty() && *number <= pattern_->lines.back().number) {
      Error("line " + std::to_string(*number) + " is out of order: it follows line " +
            std::to_string(pattern_->lines.back().number));
      return;
    }
    Line line{*number, {}};
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      const int channel = static_cast<int>(i) - 1;
      if (channel >= kChannels) {
        Error("cell " + Quoted(tokens[i]) + " is on channel " + std::to_string(channel) +
              ", above 8");
        return;
      }
      if (const auto entry = Cell(tokens[i], channel)) line.entries.push_back(*entry);
    }
    if (line.entries.empty()) line.entries.push_back({0, 0, 0, 0, line_});
    pattern_->lines.push_back(std::move(line));
  }

  // One cell; nothing for "---" or for a cell with an error.
  std::optional<Entry> Cell(std::string_view text, int channel) {
    if (text == "---") return std::nullopt;
    Entry entry{channel, 0, 0, 0, line_};
    std::string_view sound = text;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
      sound = text.substr(0, colon);
      const auto instrument = Ranged(text.substr(colon + 1), 1, kInstruments - 1, "instrument");
      if (!instrument) return std::nullopt;
      entry.instrument = static_cast<std::uint8_t>(*instrument);
      instrument_uses_.emplace_back(*instrument, line_);
    }
    if (sound == "off") {
      entry.note = kNoteKeyOff;
      return entry;
    }
    if (!Note(sound, entry)) return std::nullopt;
    return entry;
  }

  // Scientific pitch to RAD's numbering: C#-B of octave n are notes 1-11 of octave n, and C of
  // octave n is note 12 of octave n - 1 (RAD's octave ends on C).
  bool Note(std::string_view text, Entry& entry) {
    int index = -1;
    for (int i = 0; i < static_cast<int>(kNoteNames.size()); ++i)
      if (text.size() == 3 && text.substr(0, 2) == kNoteNames[i]) index = i;
    if (index < 0 || !std::isdigit(static_cast<unsigned char>(text[2]))) {
      Error("unknown note " + Quoted(text) + " (a name C- C# D- D# E- F- F# G- G# A- A# B- " +
            "and an octave digit, e.g. F#4, or --- or off)");
      return false;
    }
    const std::uint8_t note = static_cast<std::uint8_t>(index + 1);
    const int octave = (text[2] - '0') - (note == kNoteC ? 1 : 0);
    if (octave < 0 || octave > kHighestOctave) {
      Error("note " + Quoted(text) + " is outside the range C#0 to C-8");
      return false;
    }
    entry.note = note;
    entry.octave = static_cast<std::uint8_t>(octave);
    return true;
  }

  void CheckInstrumentUses() {
    for (const auto& [number, line] : instrument_uses_)
      if (!score_.instruments[number])
        ErrorAt(line, "instrument " + std::to_string(number) + " is not defined");
  }

  void CheckOrder() {
    const auto& order = score_.order;
    if (order_line_ == 0) return Error("no order list (add 'order' with the patterns to play)");
    if (order.empty() || order.size() > kMaxOrderLength) return;
    if (order[0] >= kOrderJump)
      ErrorAt(order_line_, "the order list must start with a pattern, not a jump");
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] >= kOrderJump && !JumpReachesPattern(i)) return;
  }

  // Follows the jumps from entry `from`; false (with an error) when they leave the list or
  // circle without reaching a pattern.
  bool JumpReachesPattern(std::size_t from) {
    std::size_t at = from;
    for (std::size_t steps = 0; steps <= score_.order.size(); ++steps) {
      const std::size_t target = score_.order[at] - kOrderJump;
      if (target >= score_.order.size()) {
        ErrorAt(order_line_, "entry " + std::to_string(at) + " jumps to entry " +
                                 std::to_string(target) + ", past the end of the order list");
        return false;
      }
      if (score_.order[target] < kOrderJump) return true;
      at = target;
    }
    ErrorAt(order_line_, "the jump at entry " + std::to_string(from) + " leads only to jumps");
    return false;
  }

  Diagnostics& errors_;
  Score score_;
  int line_ = 0;
  int order_line_ = 0;
  Pattern* pattern_ = nullptr;
  std::array<int, kPatterns> pattern_lines_{};        // where each pattern was started; 0 = not yet
  std::vector<std::pair<int, int>> instrument_uses_;  // instrument, source line
};

}  // namespace

Score ParseScore(std::string_view source, Diagnostics& errors) {
  Parser parser(errors);
  int number = 0;
  while (!source.empty()) {
    ++number;
    const std::size_t end = source.find('\n');
    const std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
    const Tokens tokens = Split(line);
    if (!tokens.empty()) parser.Take(number, tokens);
  }
  return parser.Finish();
}

}  // namespace tunec
