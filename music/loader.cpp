#include "music/loader.h"

#include "music/module.h"
#include "platform/platform.h"

namespace music {
namespace {

bool HasSignature(std::span<const std::uint8_t> module) {
  return module.size() > kVersionPosition && module[0] == 'R' && module[1] == 'A' &&
         module[2] == 'D' && module[3] == ' ' && module[kVersionPosition] == kVersion;
}

// The position after the first 0 byte from `pos` on. A description that runs to the last
// position in reach has no end: the module is refused.
std::uint16_t SkipDescription(Player& pl, std::uint16_t pos) {
  while (pl.Playing && ModuleByte(pl, pos) != 0) pos = Advance(pl, pos, 1);
  return Advance(pl, pos, 1);
}

// Numbers that do not occur keep their entries. Numbers above 31 have no entry: their records
// are passed over.
std::uint16_t ReadInstruments(Player& pl, std::uint16_t pos) {
  for (;;) {
    const std::uint8_t number = ModuleByte(pl, pos);
    pos = Advance(pl, pos, 1);
    if (number == 0 || !pl.Playing) return pos;
    if (number < kInstruments) pl.InstrumentTable[number] = pos;
    pos = Advance(pl, pos, kInstrumentRecordSize);
  }
}

}  // namespace

void ResetChip(platform::Platform& p) {
  for (int reg = 0x20; reg <= 0xF5; ++reg) platform::WriteOpl(p, static_cast<std::uint8_t>(reg), 0);
  platform::WriteOpl(p, 0x01, 0x20);
  platform::WriteOpl(p, 0x08, 0x00);
  platform::WriteOpl(p, 0xBD, 0x00);
}

// The tables are read into a copy of the player, so that a module whose tables run past its
// end leaves the player as it was, like one with the wrong signature.
bool MusicInit(Player& player, platform::Platform& p, std::span<const std::uint8_t> module) {
  ResetChip(p);
  if (!HasSignature(module)) return false;
  Player next = player;
  next.ModuleBase = module.data();
  next.ModuleSize = module.size();
  next.Playing = true;
  const std::uint8_t flags = ModuleByte(next, kFlagsPosition);
  next.Speed = flags & kSpeedMask;
  std::uint16_t pos = kDescriptionPosition;
  if ((flags & kDescriptionFlag) != 0) pos = SkipDescription(next, pos);
  pos = ReadInstruments(next, pos);
  next.OrderLength = ModuleByte(next, pos);
  next.OrderList = Advance(next, pos, 1);
  const std::uint8_t first = ModuleByte(next, next.OrderList);
  next.PatternTable = Advance(next, next.OrderList, next.OrderLength);
  next.LinePointer = ModuleWord(next, next.PatternTable, 2 * first);
  next.OrderPosition = 0;
  next.SpeedCounter = 0;
  next.CurrentLine = 0;
  if (!next.Playing) return false;
  player = next;
  return true;
}

}  // namespace music
