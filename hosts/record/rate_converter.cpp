#include "hosts/record/rate_converter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pc/clock.h"

namespace pc {
namespace {

// The pass band ends this far up to the lower Nyquist frequency, which the kernel's width lets
// it fall off to by.
constexpr double kPassShare = 0.9;

double Sinc(double x) {
  return x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

// Blackman: the side lobes below -58 dB.
double Window(double x, double half_width) {
  const double t = (x / half_width + 1) / 2;  // 0..1 across the kernel
  if (t <= 0 || t >= 1) return 0;
  return 0.42 - 0.5 * std::cos(2 * std::numbers::pi * t) +
         0.08 * std::cos(4 * std::numbers::pi * t);
}

}  // namespace

RateConverter::RateConverter(std::uint32_t rate)
    : numerator_(kOplClock), denominator_(kOplCyclesPerSample * rate) {
  const double cutoff =
      kPassShare * std::min(1.0, double(rate) * kOplCyclesPerSample / double(kOplClock));
  kernel_.resize(std::size_t{kPhases + 1} * 2 * kSide);
  for (int phase = 0; phase <= kPhases; ++phase) {
    float* taps = &kernel_[std::size_t(phase) * 2 * kSide];
    double sum = 0;
    for (int k = 0; k < 2 * kSide; ++k) {
      // Tap k weighs input sample (whole - kSide + 1 + k) for an instant `phase / kPhases` past
      // input sample `whole`.
      const double x = double(k - kSide + 1) - double(phase) / kPhases;
      const double h = cutoff * Sinc(cutoff * x) * Window(x, kSide);
      taps[k] = static_cast<float>(h);
      sum += h;
    }
    for (int k = 0; k < 2 * kSide; ++k) taps[k] = static_cast<float>(taps[k] / sum);
  }
}

void RateConverter::Convert(const std::int16_t* in, std::size_t count,
                            std::vector<std::int16_t>& out) {
  input_.insert(input_.end(), in, in + count);
  taken_ += count;
  Produce(out, false);
}

void RateConverter::Finish(std::vector<std::int16_t>& out) {
  Produce(out, true);
}

// Output sample n stands at input instant n * numerator_ / denominator_; it is made once the
// input reaches kSide samples past it (or, at the end, once that instant is inside the input).
void RateConverter::Produce(std::vector<std::int16_t>& out, bool to_end) {
  for (;; ++next_) {
    const auto scaled = static_cast<unsigned __int128>(next_) * numerator_;
    const auto whole = static_cast<std::uint64_t>(scaled / denominator_);
    const auto left = static_cast<std::uint64_t>(scaled % denominator_);
    if (to_end ? whole >= taken_ : whole + kSide >= taken_) break;
    // The phase between two rows of the kernel, its taps interpolated.
    const double place = double(left) / double(denominator_) * kPhases;
    const int row = std::min(static_cast<int>(place), kPhases - 1);
    const float blend = static_cast<float>(place - row);
    const float* a = &kernel_[std::size_t(row) * 2 * kSide];
    const float* b = a + 2 * kSide;
    float sum = 0;
    for (int k = 0; k < 2 * kSide; ++k) {
      const std::int64_t at = std::int64_t(whole) - kSide + 1 + k - std::int64_t(first_);
      if (at < 0 || at >= std::int64_t(input_.size())) continue;  // silence before and after
      sum += input_[std::size_t(at)] * (a[k] + (b[k] - a[k]) * blend);
    }
    out.push_back(static_cast<std::int16_t>(std::clamp(std::lround(sum), -32768L, 32767L)));
  }
  // What no output sample still to come reaches.
  const auto scaled = static_cast<unsigned __int128>(next_) * numerator_;
  const auto whole = static_cast<std::uint64_t>(scaled / denominator_);
  if (whole + 1 > first_ + kSide) {
    const std::uint64_t drop = std::min<std::uint64_t>(whole + 1 - kSide - first_, input_.size());
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(drop));
    first_ += drop;
  }
}

}  // namespace pc
