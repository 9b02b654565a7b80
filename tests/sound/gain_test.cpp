#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "hosts/gain.h"

namespace {

TEST(Gain, NoneLeavesEverySampleAsItIs) {
  std::vector<std::int16_t> all(65536);
  std::iota(all.begin(), all.end(), std::int16_t{-32768});
  const std::vector<std::int16_t> before = all;
  pc::Gain gain(0);
  gain.Apply(all.data(), all.size());
  EXPECT_EQ(all, before);
  EXPECT_EQ(gain.clipped(), 0u);
}

// -40 dB is a hundredth, -6 dB about a half (0.5012), +6 dB about double (1.9953); rounding to
// nearest, and what passes full scale stops there and is counted.
TEST(Gain, ScalesByTheDecibelsAndCountsWhatClips) {
  struct Case {
    int tenths;
    std::vector<std::int16_t> in, out;
    std::uint64_t clipped;
  };
  const Case cases[] = {
      {-400, {20000, 1000, -1000, 149, 151, -151}, {200, 10, -10, 1, 2, -2}, 0},
      {-60, {1000, -1000, 2, 32767}, {501, -501, 1, 16422}, 0},
      {60,
       {1000, -1000, 16400, 16423, 20000, -20000, -32768},
       {1995, -1995, 32722, 32767, 32767, -32768, -32768},
       4},
  };
  for (const Case& c : cases) {
    pc::Gain gain(c.tenths);
    std::vector<std::int16_t> samples = c.in;
    gain.Apply(samples.data(), samples.size());
    EXPECT_EQ(samples, c.out) << c.tenths;
    EXPECT_EQ(gain.clipped(), c.clipped) << c.tenths;
    EXPECT_EQ(gain.ClippingReport(1000).empty(), c.clipped == 0) << c.tenths;
  }
}

}  // namespace
