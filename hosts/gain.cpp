/*
 * Volume as fixed-point arithmetic: decibels become an integer factor when set, and Apply
 * multiplies by it. The factor and the clip count are atomics, so another thread may set one and
 * read the other during rendering.
 */
#include "hosts/gain.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pc {

namespace {

// Twenty decibels are a tenfold amplitude, hence 200 tenths: 60 gives 10^0.3, about 1.995, times
// 2^24.
std::int64_t Factor(int tenths_of_db, int fraction_bits) {
  return std::llround(std::ldexp(std::pow(10.0, tenths_of_db / 200.0), fraction_bits));
}

}  // namespace

Gain::Gain(int tenths_of_db) : factor_(Factor(tenths_of_db, kFractionBits)) {}

void Gain::Set(int tenths_of_db) {
  factor_.store(Factor(tenths_of_db, kFractionBits), std::memory_order_relaxed);
}

void Gain::Apply(std::int16_t* samples, std::size_t count) {
  // Loaded once, so a block has one gain throughout.
  const std::int64_t factor = factor_.load(std::memory_order_relaxed);
  if (factor == std::int64_t{1} << kFractionBits) return;
  constexpr std::int64_t kHalf = std::int64_t{1} << (kFractionBits - 1);
  constexpr std::int64_t kHigh = std::numeric_limits<std::int16_t>::max();
  constexpr std::int64_t kLow = std::numeric_limits<std::int16_t>::min();
  std::uint64_t clipped = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t scaled = samples[i] * factor;
    // Division truncates towards zero, so the half takes the sample's sign: 2.5 becomes 3 and -2.5
    // becomes -3.
    std::int64_t v = (scaled >= 0 ? scaled + kHalf : scaled - kHalf) / (kHalf * 2);
    if (v > kHigh || v < kLow) {
      v = v > kHigh ? kHigh : kLow;
      ++clipped;
    }
    samples[i] = static_cast<std::int16_t>(v);
  }
  if (clipped != 0) clipped_.fetch_add(clipped, std::memory_order_relaxed);
}

std::string Gain::ClippingReport(std::uint64_t samples_in_all) const {
  const std::uint64_t n = clipped();
  if (n == 0) return "";
  char line[160];
  std::snprintf(line, sizeof line,
                "the sound was too loud for 16 bits on %" PRIu64
                " samples (%.3f%%) and was clipped"
                " there; a lower --volume avoids it",
                n, samples_in_all == 0 ? 0.0 : 100.0 * double(n) / double(samples_in_all));
  return line;
}

}  // namespace pc
