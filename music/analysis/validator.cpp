#include "music/analysis/validator.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "music/module.h"
#include "music/player.h"

namespace music {
namespace {

constexpr std::size_t kReach = 0x10000;  // what the player's 16-bit positions address
constexpr int kMaxChannel = kChannels - 1;

// The module as far as the player can reach it; positions here are wide and never wrap.
struct Bytes {
  std::span<const std::uint8_t> data;

  bool Holds(std::size_t pos, std::size_t count) const { return pos + count <= data.size(); }
  std::uint8_t operator[](std::size_t pos) const { return data[pos]; }
  std::uint16_t Word(std::size_t pos) const {
    return static_cast<std::uint16_t>(data[pos] | data[pos + 1] << 8);
  }
};

struct Layout {
  std::size_t order_list = 0;
  std::size_t order_length = 0;
  std::size_t pattern_table = 0;
};

Verdict CheckSignature(const Bytes& m) {
  if (!m.Holds(0, kFlagsPosition + 1)) return {"too short for a RAD header"};
  if (m[0] != 'R' || m[1] != 'A' || m[2] != 'D' || m[3] != ' ') return {"not a RAD module"};
  if (m[kVersionPosition] != kVersion) return {"not RAD version 1.0"};
  return {};
}

Verdict SkipDescription(const Bytes& m, std::size_t& pos) {
  while (m.Holds(pos, 1) && m[pos] != 0) ++pos;
  if (!m.Holds(pos, 1)) return {"description has no end"};
  ++pos;
  return {};
}

Verdict CheckInstruments(const Bytes& m, std::size_t& pos) {
  for (;;) {
    if (!m.Holds(pos, 1)) return {"instrument list runs past the end"};
    const std::uint8_t number = m[pos++];
    if (number == 0) return {};
    if (number >= kInstruments) return {"instrument number above 31"};
    if (!m.Holds(pos, kInstrumentRecordSize)) return {"instrument runs past the end"};
    pos += kInstrumentRecordSize;
  }
}

Verdict ReadOrderList(const Bytes& m, std::size_t pos, Layout& layout) {
  if (!m.Holds(pos, 1)) return {"order list missing"};
  layout.order_length = m[pos++];
  layout.order_list = pos;
  if (layout.order_length < 1 || layout.order_length > 128) {
    return {"order list length outside 1-128"};
  }
  if (!m.Holds(pos, layout.order_length)) return {"order list runs past the end"};
  layout.pattern_table = pos + layout.order_length;
  if (!m.Holds(layout.pattern_table, kPatternTableSize)) return {"pattern table runs past the end"};
  return {};
}

// A jump must land inside the list, and a chain of jumps must reach a pattern before it could
// have visited every entry: otherwise it goes round a loop of jumps.
Verdict CheckJump(const Bytes& m, const Layout& layout, std::uint8_t entry) {
  for (std::size_t hops = 0; entry >= kOrderJump; ++hops) {
    const std::size_t target = entry & 0x7F;
    if (target >= layout.order_length) return {"order jump outside the order list"};
    if (hops == layout.order_length) return {"order jumps never reach a pattern"};
    entry = m[layout.order_list + target];
  }
  return {};
}

Verdict CheckOrderEntries(const Bytes& m, const Layout& layout) {
  if (m[layout.order_list] >= kOrderJump) return {"first order entry is a jump"};
  for (std::size_t i = 0; i < layout.order_length; ++i) {
    const std::uint8_t entry = m[layout.order_list + i];
    if (entry >= kOrderJump) {
      if (const Verdict v = CheckJump(m, layout, entry); !v.ok()) return v;
    } else if (entry >= kPatterns) {
      return {"pattern number above 31"};
    }
  }
  return {};
}

Verdict CheckEntries(const Bytes& m, std::size_t& pos) {
  for (;;) {
    if (!m.Holds(pos, 3)) return {"pattern data runs past the end"};
    const std::uint8_t channel = m[pos];
    if ((channel & 0x7F) > kMaxChannel) return {"channel number above 8"};
    const std::size_t size = EntrySize(m[pos + 2]);
    if (!m.Holds(pos, size)) return {"pattern data runs past the end"};
    pos += size;
    if ((channel & kLastFlag) != 0) return {};
  }
}

Verdict CheckPattern(const Bytes& m, std::size_t pos) {
  if (pos == 0) return {};  // an empty pattern
  int previous = -1;
  for (;;) {
    if (!m.Holds(pos, 1)) return {"pattern data runs past the end"};
    const std::uint8_t line = m[pos++];
    const int number = line & kLineNumberMask;
    if (number >= kLines) return {"line number above 63"};
    if (number <= previous) return {"line numbers not increasing"};
    previous = number;
    if (const Verdict v = CheckEntries(m, pos); !v.ok()) return v;
    if ((line & kLastFlag) != 0) return {};
  }
}

// Only the patterns the order list names are ever read.
Verdict CheckPatterns(const Bytes& m, const Layout& layout) {
  std::array<bool, kPatterns> checked{};
  for (std::size_t i = 0; i < layout.order_length; ++i) {
    const std::uint8_t entry = m[layout.order_list + i];
    if (entry >= kOrderJump || checked[entry]) continue;
    checked[entry] = true;
    const Verdict v = CheckPattern(m, m.Word(layout.pattern_table + 2 * entry));
    if (!v.ok()) return v;
  }
  return {};
}

}  // namespace

Verdict ValidateModule(std::span<const std::uint8_t> module) {
  const Bytes m{module.first(std::min(module.size(), kReach))};
  if (const Verdict v = CheckSignature(m); !v.ok()) return v;
  std::size_t pos = kDescriptionPosition;
  if ((m[kFlagsPosition] & kDescriptionFlag) != 0) {
    if (const Verdict v = SkipDescription(m, pos); !v.ok()) return v;
  }
  if (const Verdict v = CheckInstruments(m, pos); !v.ok()) return v;
  Layout layout;
  if (const Verdict v = ReadOrderList(m, pos, layout); !v.ok()) return v;
  if (const Verdict v = CheckOrderEntries(m, layout); !v.ok()) return v;
  return CheckPatterns(m, layout);
}

}  // namespace music
