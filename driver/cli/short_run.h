// --short: the burning logo, the tunnel and the hearts cut to two seconds each by Escape
// presses planned ahead, so that the words come within seconds and a greeting runs about half
// as long. The plan follows the picture, whose fades set the opening's length.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "trace/keys.h"

namespace driver {

// What each of the three scenes shows of a short run, in retraces (about two seconds).
inline constexpr std::uint64_t kShortSceneRetraces = 140;

struct ShortRun {
  std::vector<trace::ScriptedKey> keys;  // Escape at each scene's last frame, let go at the next
  std::uint64_t retraces_saved = 0;      // how much sooner the greeting text starts
};

// The plan for a run that opens with `picture` (the intro's 320x200 BMP).
ShortRun PlanShortRun(std::span<const std::uint8_t> picture);

}  // namespace driver
