// The listener's volume: samples scaled by a gain given in decibels, with the samples it drives
// past full scale clipped and counted.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

inline constexpr int kQuietestTenthsOfDb = -400;
inline constexpr int kLoudestTenthsOfDb = 60;

class Gain {
 public:
  // `tenths_of_db` from kQuietestTenthsOfDb to kLoudestTenthsOfDb; 0 leaves samples as they are.
  explicit Gain(int tenths_of_db = 0);
  Gain(const Gain& other) : factor_(other.factor_.load(std::memory_order_relaxed)) {}
  // A new volume for the samples scaled from now on, from any thread.
  void Set(int tenths_of_db);

  // Scales in place, rounding to nearest (halves away from zero).
  void Apply(std::int16_t* samples, std::size_t count);
  std::uint64_t clipped() const { return clipped_.load(std::memory_order_relaxed); }
  // "" when nothing clipped; else a line saying how much and what to do about it.
  std::string ClippingReport(std::uint64_t samples_in_all) const;

 private:
  static constexpr int kFractionBits = 24;
  std::atomic<std::int64_t> factor_;       // the gain times 2^24
  std::atomic<std::uint64_t> clipped_{0};  // written by the thread that renders, read by any
};

}  // namespace pc
