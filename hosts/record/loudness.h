// The loudness of a mono sound as broadcast meters give it (K-weighted, gated, in LUFS), and the
// leveller that brings a video's sound to the loudness phones play at: one gain for the whole
// run, with a look-ahead limiter that keeps the few peaks the gain would push too high under a
// ceiling. Natively and in the page the same code measures and levels, so both sound the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace pc {

// What a video's sound is levelled to: about -16 LUFS integrated, peaks below -1 dBFS after
// the encoder's resampling and coding, which add a little to the samples' own peaks.
inline constexpr double kVideoLoudness = -16.0;
inline constexpr double kVideoCeilingDbfs = -4.0;

class LoudnessMeter {
 public:
  explicit LoudnessMeter(double sample_rate);
  void Add(const std::int16_t* samples, std::size_t count);
  // The integrated loudness of everything added so far in LUFS; -70 (the meter's floor) for
  // silence.
  double Integrated() const;

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x);
  };
  Biquad shelf_;  // the head's effect: +4 dB above about 1.7 kHz
  Biquad high_pass_;
  std::size_t block_samples_;  // 100 ms
  std::size_t in_block_ = 0;
  double block_sum_ = 0;
  std::vector<double> block_powers_;  // the mean square of each 100 ms
};

// The gain in decibels that brings a sound of `integrated` LUFS to the video's loudness.
double LevellingGainDb(double integrated);

class Leveller {
 public:
  // `gain_db`: the levelling gain with the listener's volume; `ceiling_dbfs`: the highest a
  // sample may reach.
  Leveller(double gain_db, double ceiling_dbfs, double sample_rate);
  // Levels the samples, appending to `out` what is ready: the output lags the input by the
  // look-ahead, which Flush hands over at the end.
  void Process(const std::int16_t* samples, std::size_t count, std::vector<std::int16_t>& out);
  void Flush(std::vector<std::int16_t>& out);

 private:
  void Push(double sample, std::vector<std::int16_t>& out);

  double gain_;
  double ceiling_;
  std::size_t window_;  // the look-ahead, in samples
  double release_;      // how fast the limiter's gain may rise again, per sample
  std::size_t pushed_ = 0;
  std::deque<double> delayed_;  // the gained samples not yet out
  // The gain each sample needs to stay under the ceiling, as a running minimum over the window:
  // (index, gain) pairs with rising gains.
  std::deque<std::pair<std::size_t, double>> minimum_;
  double released_ = 1;          // the minimum, limited in how fast it rises
  std::deque<double> smoothed_;  // the last `window_` of those, averaged into the gain applied
  double smoothed_sum_ = 0;
};

}  // namespace pc
