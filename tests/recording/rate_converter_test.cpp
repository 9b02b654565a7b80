// The chip's sound at 44,100 and 48,000 Hz: a tone keeps its pitch and level with little
// error, one above the new Nyquist frequency is taken out, and the output lasts as the input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "hosts/record/rate_converter.h"
#include "pc/clock.h"

namespace {

constexpr double kChipRate = double(pc::kOplClock) / pc::kOplCyclesPerSample;

std::vector<std::int16_t> Tone(double hz, double seconds, double amplitude) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kChipRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(
        std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / kChipRate)));
  return samples;
}

// In blocks as the recorder hands them over, then the rest.
std::vector<std::int16_t> Converted(const std::vector<std::int16_t>& in, std::uint32_t rate) {
  pc::RateConverter converter(rate);
  std::vector<std::int16_t> out;
  for (std::size_t at = 0; at < in.size(); at += 4096)
    converter.Convert(&in[at], std::min<std::size_t>(4096, in.size() - at), out);
  converter.Finish(out);
  return out;
}

// The error against the ideal tone at `rate`, away from the ends, in dB below the tone.
double ErrorDb(const std::vector<std::int16_t>& out, double hz, std::uint32_t rate,
               double amplitude) {
  double error = 0, signal = 0;
  for (std::size_t i = 100; i + 100 < out.size(); ++i) {
    const double ideal = amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate);
    error += (out[i] - ideal) * (out[i] - ideal);
    signal += ideal * ideal;
  }
  return 10 * std::log10(signal / error);
}

TEST(RateConverter, ATonesPitchLevelAndLengthAreKept) {
  const std::vector<std::int16_t> in = Tone(1000, 1.0, 16000);
  for (const std::uint32_t rate : {44'100u, 48'000u}) {
    const std::vector<std::int16_t> out = Converted(in, rate);
    EXPECT_NEAR(double(out.size()), double(in.size()) * rate / kChipRate, 1.0) << rate;
    EXPECT_GT(ErrorDb(out, 1000, rate, 16000), 70) << rate;
    // A tone near the top of what the new rate holds keeps its level too.
    EXPECT_GT(ErrorDb(Converted(Tone(15000, 0.5, 16000), rate), 15000, rate, 16000), 40) << rate;
  }
}

TEST(RateConverter, ATonePastTheNewNyquistFrequencyIsTakenOut) {
  const std::vector<std::int16_t> out = Converted(Tone(23500, 0.5, 16000), 44'100);
  double power = 0;
  for (std::size_t i = 100; i + 100 < out.size(); ++i) power += double(out[i]) * out[i];
  const double rms = std::sqrt(power / double(out.size() - 200));
  EXPECT_LT(20 * std::log10(rms / (16000 / std::sqrt(2.0))), -40);
}

}  // namespace
