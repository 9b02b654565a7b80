#include "tools/radplay/module_info.h"

#include <array>
#include <cstdio>

#include "music/module.h"
#include "pc/clock.h"

namespace radplay {
namespace {

// Where the parts of a module start; only for modules the validator has passed.
struct Layout {
  std::size_t description_end = music::kDescriptionPosition;  // one past the text
  std::size_t instruments = music::kDescriptionPosition;
  std::size_t order_list = 0;
  unsigned order_length = 0;
};

Layout Locate(std::span<const std::uint8_t> m) {
  Layout l;
  std::size_t pos = music::kDescriptionPosition;
  if ((m[music::kFlagsPosition] & music::kDescriptionFlag) != 0) {
    while (m[pos] != 0) ++pos;
    l.description_end = pos++;
  }
  l.instruments = pos;
  while (m[pos] != 0) pos += 1 + music::kInstrumentRecordSize;
  l.order_length = m[++pos];
  l.order_list = pos + 1;
  return l;
}

std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

// "1 entry", "47 entries".
std::string Count(unsigned n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string TickClock(std::uint64_t ticks) {
  const std::uint64_t tenths = pc::TickInstant(ticks).At(10, 1);
  char text[32];
  std::snprintf(text, sizeof text, "%u:%02u.%u", unsigned(tenths / 600), unsigned(tenths / 10 % 60),
                unsigned(tenths % 10));
  return text;
}

std::string ModuleDescription(std::span<const std::uint8_t> module) {
  const Layout l = Locate(module);
  std::string text;
  for (std::size_t i = music::kDescriptionPosition; i < l.description_end; ++i) {
    const std::uint8_t b = module[i];
    if (b == '\r') continue;
    text.push_back(b == '\n' || (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '?');
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string ModuleInfo(std::span<const std::uint8_t> module, const music::SongPass& pass) {
  const Layout l = Locate(module);
  unsigned instruments = 0;
  for (std::size_t pos = l.instruments; module[pos] != 0; pos += 1 + music::kInstrumentRecordSize)
    ++instruments;
  std::array<bool, music::kPatterns> used{};
  unsigned jumps = 0;
  for (unsigned i = 0; i < l.order_length; ++i) {
    const std::uint8_t entry = module[l.order_list + i];
    if (entry >= music::kOrderJump)
      ++jumps;
    else
      used[entry] = true;
  }
  unsigned patterns = 0;
  for (const bool u : used) patterns += u ? 1 : 0;

  std::string length;
  if (!pass.repeats) {
    length = "no pass: the song does not come back to an entry within 10 minutes";
  } else {
    length = TickClock(pass.tracker.length()) + " a pass (" + Grouped(pass.tracker.length()) +
             " ticks), then it repeats from " +
             (pass.tracker.loop_start() == 0 ? std::string("the start")
                                             : TickClock(pass.tracker.loop_start()));
  }
  std::string info = "length       " + length + "\n";
  info += "orders       " + Count(l.order_length, "entry", "entries");
  if (jumps > 0) info += " (" + Count(jumps, "jump", "jumps") + ")";
  if (pass.repeats) info += ", " + std::to_string(pass.tracker.entries()) + " played in a pass";
  info += "\npatterns     " + std::to_string(patterns) + "\n";
  info += "instruments  " + std::to_string(instruments) + "\n";
  info += "speed        " +
          Count(module[music::kFlagsPosition] & music::kSpeedMask, "tick", "ticks") + " a line\n";
  const std::string description = ModuleDescription(module);
  if (description.empty()) return info + "description  (none)\n";
  info += "description\n";
  std::size_t start = 0;
  while (start <= description.size()) {
    const std::size_t end = std::min(description.find('\n', start), description.size());
    info += "  " + description.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return info;
}

}  // namespace radplay
