// A song's pass found by playing it on a silent PC before it is heard: how long it is, where it
// repeats from, and which order entries it plays.
#pragma once

#include <cstdint>
#include <span>

#include "music/analysis/pass.h"
#include "pc/clock.h"

namespace music {

// The longest a song's pass is looked for: ten minutes, in seconds and in timer ticks.
inline constexpr std::uint64_t kLongestPassSeconds = 600;
inline constexpr std::uint64_t kLongestPassTicks =
    kLongestPassSeconds * pc::kPitClock / pc::kPitDivisor;

struct SongPass {
  music::PassTracker tracker;
  bool repeats = false;  // false: the song stopped, or ran `longest_ticks` without coming back
};

// `module` must have passed the validator (or be the built-in tune).
SongPass FindSongPass(std::span<const std::uint8_t> module, std::uint64_t longest_ticks);

}  // namespace music
