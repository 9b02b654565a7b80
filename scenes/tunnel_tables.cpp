#include "scenes/tunnel_tables.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace scenes {
namespace {

using platform::Plane;

constexpr int kPolarHalfWidth = kPolarRowEntries / 2;  // pixel pairs either side of the centre
constexpr int kPolarHalfHeight = kPolarRows / 2;
constexpr double kAngleSteps = 256.0;  // per half turn
constexpr double kSineAmplitude = 24.0;
constexpr double kSineHalfPeriod = 128.0;
constexpr int kRandomRotation = 5;
constexpr std::uint16_t kRandomMask = 0x45C6;

constexpr int kTextureSide = 256;
constexpr int kHalfSide = kTextureSide / 2;
constexpr int kSeedRow = 254;
constexpr std::uint16_t kGrowStart = 65280;  // row 255, so that row 254 is regenerated last

// Every value lies at least 0.00007 from a tie, so double precision rounds as the x87 would;
// nearbyint keeps the default round-to-nearest-even mode.
std::uint8_t RoundedLowByte(double value) {
  return static_cast<std::uint8_t>(static_cast<int>(std::nearbyint(value)));
}

std::uint16_t Texel(int v, int u) {
  return static_cast<std::uint16_t>(kTextureSide * v + u);
}

void SeedRow(Plane& a, Random& random) {
  std::uint8_t previous = 0;
  for (int u = 0; u < kTextureSide; ++u) {
    const std::uint16_t r = NextRandom(random);
    previous = static_cast<std::uint8_t>((((r & 255) >> 2) + previous) >> 1);
    a[Texel(kSeedRow, u)] = previous;
  }
}

// The texel at `q` from the one above (counted twice), the one to the left and the one two rows
// up and one column right, plus a little noise. Byte sums wrap modulo 256; `t` is the plane's
// first byte, offsets are taken modulo 65,536 only where they can wrap (kWraps).
template <bool kWraps>
std::uint8_t GrownTexel(const std::uint8_t* t, int q, std::uint16_t r) {
  const auto at = [](int offset) { return kWraps ? static_cast<std::uint16_t>(offset) : offset; };
  const std::uint8_t above = t[at(q - 256)];
  const auto sum = static_cast<std::uint8_t>(above + t[at(q - 1)] + above + t[at(q - 511)]);
  return static_cast<std::uint8_t>((sum >> 2) + ((r & 63) >> 4) - 1);
}

// Offsets [first, end) in order.
template <bool kWraps>
void GrowRun(std::uint8_t* t, int first, int end, Random& seed) {
  for (int q = first; q < end; ++q) t[q] = GrownTexel<kWraps>(t, q, NextRandom(seed));
}

// From row 255 on, round to row 254 last; only the offsets below 511 have neighbours that wrap.
// The seed is kept apart from the plane meanwhile, so that no store to the plane makes the
// compiler load it again.
void Grow(Plane& a, Random& random) {
  constexpr int kNoWrapFrom = 511;
  Random seed = random;
  std::uint8_t* t = a.data();
  GrowRun<false>(t, kGrowStart, 65536, seed);
  GrowRun<true>(t, 0, kNoWrapFrom, seed);
  GrowRun<false>(t, kNoWrapFrom, kGrowStart, seed);
  random = seed;
}

void MirrorLeftToRight(Plane& a) {
  for (int row = 0; row < kHalfSide; ++row) {
    for (int k = 0; k < kHalfSide; ++k) a[Texel(row, kTextureSide - 1 - k)] = a[Texel(row, k)];
  }
}

void MirrorTopToBottom(Plane& a) {
  for (int k = 0; k < kHalfSide; ++k) {
    for (int u = 0; u < kTextureSide; ++u) a[Texel(kTextureSide - 1 - k, u)] = a[Texel(k, u)];
  }
}

// In place: earlier texels are already smoothed when later ones read them. Only the first and
// last rows have neighbours that wrap.
std::uint8_t SmoothedTexel(const Plane& a, std::uint16_t q) {
  const int sum = a[static_cast<std::uint16_t>(q - 256)] + a[static_cast<std::uint16_t>(q - 1)] +
                  a[static_cast<std::uint16_t>(q + 1)] + a[static_cast<std::uint16_t>(q + 256)];
  return static_cast<std::uint8_t>(sum >> 2);
}

void Smooth(Plane& a) {
  constexpr int kLastRow = 65536 - kTextureSide;
  for (int n = 0; n < kTextureSide; ++n) a[n] = SmoothedTexel(a, static_cast<std::uint16_t>(n));
  std::uint8_t* t = a.data();
  for (int n = kTextureSide; n < kLastRow; ++n)
    t[n] = static_cast<std::uint8_t>((t[n - 256] + t[n - 1] + t[n + 1] + t[n + 256]) >> 2);
  for (int n = kLastRow; n < 65536; ++n) a[n] = SmoothedTexel(a, static_cast<std::uint16_t>(n));
}

}  // namespace

void BuildPolarTable(Plane& polar) {
  int o = 0;
  for (int y = -kPolarHalfHeight; y < kPolarHalfHeight; ++y) {
    for (int x = -kPolarHalfWidth; x < kPolarHalfWidth; ++x) {
      polar[o++] = RoundedLowByte(std::sqrt(static_cast<double>(x * x + y * y)));
      // Measured from the downward y axis towards positive x; atan2(0, 0) is 0.
      const double turn = std::atan2(static_cast<double>(x), static_cast<double>(y));
      polar[o++] = RoundedLowByte(kAngleSteps * (turn / std::numbers::pi));
    }
  }
}

PolarSymmetry FindPolarSymmetry(const Plane& polar) {
  for (int row = 1; row < kPolarRows; ++row) {
    for (int e = row * kPolarRowEntries + 1; e < (row + 1) * kPolarRowEntries; ++e) {
      const int partner = kHalfTurnSum - e;
      if (polar[2 * e] != polar[2 * partner] || polar[2 * e + 1] != polar[2 * partner + 1]) {
        return PolarSymmetry::kNone;
      }
    }
  }
  return PolarSymmetry::kHalfTurn;
}

void BuildSineTable(Sines& sine) {
  for (int i = 0; i < kSineEntries; ++i) {
    const double angle = (i / kSineHalfPeriod) * std::numbers::pi;
    sine[i] = static_cast<std::int16_t>(std::nearbyint(kSineAmplitude * std::sin(angle)));
  }
}

std::uint16_t NextRandom(Random& random) {
  const std::uint8_t high = random.RandomSeed >> 8;
  const std::uint8_t low = random.RandomSeed & 255;
  const auto mixed = static_cast<std::uint16_t>(high << 8 | static_cast<std::uint8_t>(low - high));
  random.RandomSeed = std::rotr(mixed, kRandomRotation) ^ kRandomMask;
  return random.RandomSeed;
}

void GenerateTexture(Plane& texture, Random& random) {
  platform::ClearPlane(texture);
  SeedRow(texture, random);
  Grow(texture, random);
  MirrorLeftToRight(texture);
  MirrorTopToBottom(texture);
  Smooth(texture);
}

}  // namespace scenes
