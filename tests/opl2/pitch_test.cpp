// Pitch: a sine carrier sounds at F * 2^block * MULT * rate / 2^20.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/opl2/voice.h"

namespace {

using namespace opl2_test;

struct PitchCase {
  int fnumber;
  int block;
  int mult;         // register value
  double multiple;  // what the multiplier table makes of it
};

class PitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchTest, SpectrumPeakAtDocumentedFrequency) {
  const PitchCase c = GetParam();
  pc::opl2::Chip chip;
  SetCarrierVoice(chip, 0, {.r20 = static_cast<std::uint8_t>(0x20 | c.mult)});
  KeyOn(chip, 0, c.fnumber, c.block);
  const auto x = Render(chip, 1 << 15);
  const double expected = c.fnumber * std::pow(2.0, c.block) * c.multiple * kRate / (1 << 20);
  const double found = PeakFrequency(x, expected * 0.9, expected * 1.1);
  EXPECT_NEAR(found, expected, expected * 0.001);
}

INSTANTIATE_TEST_SUITE_P(Notes, PitchTest,
                         ::testing::Values(PitchCase{0x244, 4, 1, 1},    // A 440
                                           PitchCase{0x200, 0, 0, 0.5},  // MULT 0 is 1/2
                                           PitchCase{0x16B, 5, 1, 1}, PitchCase{0x3FF, 1, 1, 1},
                                           PitchCase{0x158, 3, 2, 2}, PitchCase{0x1A0, 2, 7, 7},
                                           PitchCase{0x100, 3, 10, 10},
                                           PitchCase{0x100, 3, 11, 10},  // 11 is 10
                                           PitchCase{0x120, 4, 13, 12},  // 13 is 12
                                           PitchCase{0x0C0, 5, 14, 15},  // 14 and 15 are 15
                                           PitchCase{0x0C0, 5, 15, 15}, PitchCase{0x2D0, 6, 1, 1}),
                         [](const testing::TestParamInfo<PitchCase>& param) {
                           const PitchCase& c = param.param;
                           char name[40];
                           std::snprintf(name, sizeof name, "F%03X_Block%d_Mult%d", c.fnumber,
                                         c.block, c.mult);
                           return std::string(name);
                         });

}  // namespace
