// The tables the tunnel is drawn from, built once when the tunnel scene starts: distance and
// angle per pixel pair (PolarTable), a small sine table, and a procedural texture grown from a
// fixed-seed generator.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace scenes {

inline constexpr int kSineEntries = 256;
// Signed words of -24..24; index arithmetic on them wraps modulo 256.
using Sines = std::array<std::int16_t, kSineEntries>;

inline constexpr std::uint16_t kRandomSeedStart = 0xAA5A;

// The generator's state: a 16-bit word that wraps on purpose, set once at program start.
struct Random {
  std::uint16_t RandomSeed = kRandomSeedStart;
};

// What BuildPolarTable cost the 386 at 25 MHz with a 387 it was made for: per entry one square
// root (FSQRT, 122-129 cycles) and one arctangent (FPATAN, 314-487), taken as 125 + 400, and
// about 75 for the rest of the loop; 600 cycles for each of the 32,000 entries, 19.2 million in
// all, or 0.77 s. A key pressed to leave the scene before has been let go again by then.
inline constexpr std::uint64_t kPolarEntryCycles = 125 + 400 + 75;
inline constexpr std::uint64_t kPolarTableCycles = kPolarEntryCycles * 32'000;

// PolarTable in plane offsets 0-63,999: entry e = 160 * (y + 100) + (x + 80), x counting pixel
// pairs; byte 2e the distance, 2e + 1 the angle (one full turn spans 512 steps).
inline constexpr int kPolarRowEntries = 160;
inline constexpr int kPolarRows = 200;
inline constexpr int kPolarEntries = kPolarRowEntries * kPolarRows;
void BuildPolarTable(platform::Plane& polar);

// Opposite directions share distance and angle byte, so the table built above looks the same
// after half a turn about its centre: entry e equals its partner kHalfTurnSum - e everywhere but
// in row 0 and column 0, which have no partner.
enum class PolarSymmetry : bool { kNone, kHalfTurn };
inline constexpr int kHalfTurnSum = kPolarEntries + kPolarRowEntries;
PolarSymmetry FindPolarSymmetry(const platform::Plane& polar);
void BuildSineTable(Sines& sine);
std::uint16_t NextRandom(Random& random);
// Fills the 256x256 texture (texel (v, u) at 256 v + u) with values 12-49.
void GenerateTexture(platform::Plane& texture, Random& random);

}  // namespace scenes
