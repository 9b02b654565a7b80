#include "music/sequencer.h"

#include "music/effects.h"
#include "music/module.h"
#include "music/voice.h"

namespace music {
namespace {

void ClearLineEffects(Player& pl) {
  pl.PitchSlide.fill(0);
  pl.VolumeSlide.fill(0);
  pl.TonePortaActive.fill(false);
}

// The position of the line after the one at `line`.
std::uint16_t SkipLine(Player& pl, std::uint16_t line) {
  std::uint16_t pos = Advance(pl, line, 1);
  for (;;) {
    const std::uint8_t channel = ModuleByte(pl, pos);
    const std::uint8_t instrument_effect = ModuleByte(pl, pos, 2);
    pos = Advance(pl, pos, EntrySize(instrument_effect));
    if (!pl.Playing || (channel & kLastFlag) != 0) return pos;
  }
}

// The line holding the break lasts one tick more than an ordinary line; play goes on in the
// next order entry's pattern from the first line numbered `target` or above.
void PatternBreak(Player& pl, std::uint8_t target) {
  pl.SpeedCounter = pl.Speed;
  pl.CurrentLine = target;
  if (AdvanceOrder(pl)) return;
  std::uint16_t pos = pl.LinePointer;
  for (;;) {
    const std::uint8_t line = ModuleByte(pl, pos);
    if (!pl.Playing || (line & kLineNumberMask) >= target) break;
    if ((line & kLastFlag) != 0) {
      pos = 0;
      break;
    }
    pos = SkipLine(pl, pos);
  }
  pl.LinePointer = pos;
}

// Plays the line at LinePointer if it is CurrentLine's. Returns false when the tick has ended
// early: on a pattern break, or when a read fell outside the module.
bool PlayLine(Player& pl, platform::Platform& p) {
  if (pl.LinePointer == 0) return true;
  const std::uint8_t line = ModuleByte(pl, pl.LinePointer);
  if (!pl.Playing) return false;
  if ((line & kLineNumberMask) != pl.CurrentLine) return true;
  const bool pattern_ends = (line & kLastFlag) != 0;
  std::uint16_t pos = Advance(pl, pl.LinePointer, 1);
  for (;;) {
    const std::uint8_t channel = ModuleByte(pl, pos);
    const std::uint8_t note = ModuleByte(pl, pos, 1);
    const std::uint8_t instrument_effect = ModuleByte(pl, pos, 2);
    const std::uint8_t parameter = HasParameter(instrument_effect) ? ModuleByte(pl, pos, 3) : 0;
    // Nothing follows the pattern's last entry, so it may end at the module's last byte, 65,535,
    // where no position after it exists.
    if (!pattern_ends || (channel & kLastFlag) == 0)
      pos = Advance(pl, pos, EntrySize(instrument_effect));
    if (!pl.Playing) return false;
    const EntryResult result =
        PlayChannelEntry(pl, p, channel & 0x7F, note, instrument_effect, parameter);
    if (!pl.Playing) return false;
    if (result.kind == EntryResult::LineBreak) {
      PatternBreak(pl, result.line);
      return false;
    }
    if ((channel & kLastFlag) != 0) break;
  }
  pl.LinePointer = pattern_ends ? 0 : pos;
  return true;
}

}  // namespace

void MusicTick(Player& pl, platform::Platform& p) {
  if (!pl.Playing) return;
  if (pl.SpeedCounter != 0) {
    --pl.SpeedCounter;
    UpdateSlides(pl, p);
    return;
  }
  ClearLineEffects(pl);
  if (!PlayLine(pl, p)) return;
  pl.SpeedCounter = static_cast<std::uint8_t>(pl.Speed - 1);
  if (++pl.CurrentLine == kLines) {
    pl.CurrentLine = 0;
    AdvanceOrder(pl);
  }
}

// Jumps may lead to further jumps; after as many jumps as the list can hold without one
// reaching a pattern, the entries form a loop of jumps, and play stops.
bool AdvanceOrder(Player& pl) {
  auto n = static_cast<std::uint16_t>(pl.OrderPosition + 1);
  if (n >= pl.OrderLength) n = 0;
  pl.OrderPosition = n;
  std::uint8_t entry = ModuleByte(pl, pl.OrderList, n);
  for (int jumps = 0; entry >= kOrderJump; ++jumps) {
    if (jumps == kOrderJump) {
      pl.Playing = false;
      break;
    }
    n = entry & 0x7F;
    pl.OrderPosition = n;
    entry = ModuleByte(pl, pl.OrderList, n);
  }
  pl.LinePointer = pl.Playing ? ModuleWord(pl, pl.PatternTable, 2 * entry) : 0;
  return pl.LinePointer == 0;
}

void StepOrder(Player& pl, int direction) {
  if (!pl.Playing || pl.OrderLength == 0) return;
  if (direction < 0) {
    // The entry before the previous pattern's, so that advancing lands on that pattern.
    std::uint16_t at = pl.OrderPosition;
    for (std::uint16_t tried = 0; tried < pl.OrderLength; ++tried) {
      at = at == 0 ? static_cast<std::uint16_t>(pl.OrderLength - 1)
                   : static_cast<std::uint16_t>(at - 1);
      if (ModuleByte(pl, pl.OrderList, at) < kOrderJump) break;
    }
    pl.OrderPosition = at == 0 ? static_cast<std::uint16_t>(pl.OrderLength - 1)
                               : static_cast<std::uint16_t>(at - 1);
  }
  pl.CurrentLine = 0;
  pl.SpeedCounter = 0;  // the next tick is a line tick
  AdvanceOrder(pl);
}

}  // namespace music
