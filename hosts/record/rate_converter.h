// The chip's 49,716 Hz sound at another sample rate (44,100 or 48,000 Hz, as sound tools and
// players expect), by windowed-sinc interpolation: each output sample the input around its
// exact instant, weighted by a low-pass kernel that keeps below the new rate's Nyquist
// frequency. Exact rational time, so the output never drifts from the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

class RateConverter {
 public:
  explicit RateConverter(std::uint32_t rate);
  // The output samples the input so far makes whole, appended to `out`.
  void Convert(const std::int16_t* in, std::size_t count, std::vector<std::int16_t>& out);
  // The rest, the input taken as silent after its end, up to the output sample of its end.
  void Finish(std::vector<std::int16_t>& out);

 private:
  static constexpr int kSide = 16;      // input samples each side of an output instant
  static constexpr int kPhases = 1024;  // the kernel's steps between two input samples
  void Produce(std::vector<std::int16_t>& out, bool to_end);

  std::uint64_t numerator_;  // input samples per output sample: numerator_ / denominator_
  std::uint64_t denominator_;
  std::vector<float> kernel_;  // (kPhases + 1) rows of 2 * kSide taps
  std::vector<float> input_;   // from input sample first_ on
  std::uint64_t first_ = 0;
  std::uint64_t taken_ = 0;  // input samples taken in all
  std::uint64_t next_ = 0;   // the next output sample
};

}  // namespace pc
