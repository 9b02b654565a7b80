// A song's pass found by playing it on a silent PC before it is heard: how long it is, where it
// repeats from, and which order entries it plays.
#pragma once

#include <cstdint>
#include <span>

#include "music/analysis/pass.h"

namespace driver {

struct SongPass {
  music::PassTracker tracker;
  bool repeats = false;  // false: the song stopped, or ran `longest_ticks` without coming back
};

// `module` must have passed the validator (or be the built-in tune).
SongPass FindSongPass(std::span<const std::uint8_t> module, std::uint64_t longest_ticks);

}  // namespace driver
