#include "hosts/record/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pc {
namespace {

// The K-weighting filters' analogue prototypes, the broadcast meters' published figures: a
// high shelf of +4 dB and a second-order high pass near 38 Hz, made digital for any rate.
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

constexpr double kAbsoluteGate = -70.0;  // LUFS
constexpr double kRelativeGate = -10.0;  // LU below the mean of the blocks above the first gate
constexpr int kBlocksPerGate = 4;        // a gating block is 400 ms, stepped by 100 ms

double Loudness(double mean_square) {
  return -0.691 + 10 * std::log10(mean_square);
}

// The limiter looks 5 ms ahead and lets its gain rise back from -6 dB within about 100 ms.
constexpr double kLookAheadSeconds = 0.005;
constexpr double kReleaseSeconds = 0.1;

}  // namespace

double LoudnessMeter::Biquad::Step(double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

LoudnessMeter::LoudnessMeter(double sample_rate)
    : block_samples_(static_cast<std::size_t>(std::lround(sample_rate / 10))) {
  double k = std::tan(std::numbers::pi * kShelfHz / sample_rate);
  const double vh = std::pow(10.0, kShelfGainDb / 20);
  const double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / kShelfQ + k * k;
  shelf_ = {(vh + vb * k / kShelfQ + k * k) / a0, 2 * (k * k - vh) / a0,
            (vh - vb * k / kShelfQ + k * k) / a0, 2 * (k * k - 1) / a0,
            (1 - k / kShelfQ + k * k) / a0};
  k = std::tan(std::numbers::pi * kHighPassHz / sample_rate);
  a0 = 1 + k / kHighPassQ + k * k;
  high_pass_ = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / kHighPassQ + k * k) / a0};
}

void LoudnessMeter::Add(const std::int16_t* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const double weighted = high_pass_.Step(shelf_.Step(samples[i] / 32768.0));
    block_sum_ += weighted * weighted;
    if (++in_block_ == block_samples_) {
      block_powers_.push_back(block_sum_ / static_cast<double>(block_samples_));
      block_sum_ = 0;
      in_block_ = 0;
    }
  }
}

double LoudnessMeter::Integrated() const {
  std::vector<double> gated;
  for (std::size_t i = 0; i + kBlocksPerGate <= block_powers_.size(); ++i) {
    double power = 0;
    for (int j = 0; j < kBlocksPerGate; ++j) power += block_powers_[i + j];
    power /= kBlocksPerGate;
    if (power > 0 && Loudness(power) > kAbsoluteGate) gated.push_back(power);
  }
  if (gated.empty()) return kAbsoluteGate;
  double mean = 0;
  for (const double p : gated) mean += p;
  const double threshold = Loudness(mean / static_cast<double>(gated.size())) + kRelativeGate;
  double sum = 0;
  std::size_t kept = 0;
  for (const double p : gated) {
    if (Loudness(p) <= threshold) continue;
    sum += p;
    ++kept;
  }
  return kept == 0 ? kAbsoluteGate : Loudness(sum / static_cast<double>(kept));
}

double LevellingGainDb(double integrated) {
  return integrated <= kAbsoluteGate ? 0 : kVideoLoudness - integrated;
}

Leveller::Leveller(double gain_db, double ceiling_dbfs, double sample_rate)
    : gain_(std::pow(10.0, gain_db / 20)),
      ceiling_(32767 * std::pow(10.0, ceiling_dbfs / 20)),
      window_(static_cast<std::size_t>(std::lround(sample_rate * kLookAheadSeconds))),
      release_(0.5 / (sample_rate * kReleaseSeconds)) {}

// Sample t leaves once the gains of samples t .. t + window - 1 are known. The gain applied to
// it is the mean of the running minima of the `window` steps before it, each a minimum over a
// window that holds t: so it never exceeds what t needs, and it moves smoothly.
void Leveller::Push(double sample, std::vector<std::int16_t>& out) {
  const double magnitude = std::abs(sample);
  const double needed = magnitude > ceiling_ ? ceiling_ / magnitude : 1;
  while (!minimum_.empty() && minimum_.back().second >= needed) minimum_.pop_back();
  minimum_.emplace_back(pushed_, needed);
  ++pushed_;
  delayed_.push_back(sample);
  if (pushed_ < window_) return;
  const std::size_t first = pushed_ - window_;  // the window now covers first .. pushed_ - 1
  while (minimum_.front().first < first) minimum_.pop_front();
  released_ = std::min(minimum_.front().second, released_ + release_);
  smoothed_.push_back(released_);
  smoothed_sum_ += released_;
  if (smoothed_.size() > window_) {
    smoothed_sum_ -= smoothed_.front();
    smoothed_.pop_front();
  }
  const double applied = std::min(1.0, smoothed_sum_ / static_cast<double>(smoothed_.size()));
  const double v = std::clamp(delayed_.front() * applied, -ceiling_, ceiling_);
  delayed_.pop_front();
  out.push_back(static_cast<std::int16_t>(std::lround(v)));
}

void Leveller::Process(const std::int16_t* samples, std::size_t count,
                       std::vector<std::int16_t>& out) {
  for (std::size_t i = 0; i < count; ++i) Push(samples[i] * gain_, out);
}

void Leveller::Flush(std::vector<std::int16_t>& out) {
  const std::size_t held = delayed_.size();
  for (std::size_t i = 0; i < held; ++i) Push(0, out);
}

}  // namespace pc
