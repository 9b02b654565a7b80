// Envelope times and levels against the application manual's tables.
#include <gtest/gtest.h>

#include <string>

#include "tests/opl2/voice.h"

namespace {

std::string RateName(const ::testing::TestParamInfo<int>& info) {
  return "Rate" + std::to_string(info.param);
}

using namespace opl2_test;

// The manual's times are for a 3.6 MHz clock; this chip runs at 3,579,545 Hz.
constexpr double kClockScale = 3.6e6 / pc::opl2::kMasterClock;
// Manual figures at rate 1 (effective rate 4): attack 0-100 %, decay 10-90 %.
constexpr double kAttackMs = 2826.24;
constexpr double kDecay10To90Ms = 8212.48;
// Amplitudes of 90 % and 10 % in dB below full scale.
constexpr double k90Percent = 0.915;
constexpr double k10Percent = 20.0;

// Time for an effective rate: halved for each step of four, 4/5, 4/6, 4/7 in between.
double ManualSeconds(double rate4_ms, int effective_rate) {
  const int high = effective_rate >> 2;
  const int low = effective_rate & 3;
  return rate4_ms / 1000.0 * 4.0 / (4 + low) / std::pow(2.0, high - 1) * kClockScale;
}

// A probe voice on channel 0 (block 7: the key scale number is 15, so KSR off adds 3).
std::vector<double> ProbeTrace(pc::opl2::Chip& chip, std::size_t samples) {
  return EnvelopeProbe::Trace(Render(chip, samples));
}

void KeyProbe(pc::opl2::Chip& chip, const OperatorRegs& regs) {
  SetCarrierVoice(chip, 0, regs);
  KeyOn(chip, 0, EnvelopeProbe::kFnumber, EnvelopeProbe::kBlock);
}

constexpr int kKsrOffOffset = 3;

class AttackTime : public ::testing::TestWithParam<int> {};

TEST_P(AttackTime, ZeroToFullMatchesTable) {
  const int ar = GetParam();
  pc::opl2::Chip chip;
  KeyProbe(chip, {.r20 = 0x20 | EnvelopeProbe::kMult4, .r60 = static_cast<std::uint8_t>(ar << 4)});
  const double expected = ManualSeconds(kAttackMs, 4 * ar + kKsrOffOffset);
  const auto trace = ProbeTrace(chip, static_cast<std::size_t>(expected * 1.2 * kRate) + 64);
  const double t = SecondsUntil(trace, [](double db) { return db == 0.0; });
  EXPECT_NEAR(t, expected, expected * 0.04);
}

// Rates whose times are 5 ms or longer.
INSTANTIATE_TEST_SUITE_P(Rates, AttackTime, ::testing::Values(1, 2, 4, 6, 8, 9), RateName);

// Seconds from 90 % to 10 % amplitude while the envelope falls.
double FallSeconds(const std::vector<double>& trace) {
  const double start = SecondsUntil(trace, [](double db) { return db >= k90Percent; });
  const double end = SecondsUntil(trace, [](double db) { return db >= k10Percent; });
  return end - start;
}

class FallTime : public ::testing::TestWithParam<int> {};

TEST_P(FallTime, DecayTenToNinetyMatchesTable) {
  const int dr = GetParam();
  pc::opl2::Chip chip;
  KeyProbe(chip, {.r20 = 0x20 | EnvelopeProbe::kMult4,
                  .r60 = static_cast<std::uint8_t>(0xF0 | dr),
                  .r80 = 0xF0});
  const double expected = ManualSeconds(kDecay10To90Ms, 4 * dr + kKsrOffOffset);
  const auto trace = ProbeTrace(chip, static_cast<std::size_t>(expected * 1.5 * kRate) + 64);
  EXPECT_NEAR(FallSeconds(trace), expected, expected * 0.03);
}

TEST_P(FallTime, ReleaseTenToNinetyMatchesTable) {
  const int rr = GetParam();
  pc::opl2::Chip chip;
  KeyProbe(chip, {.r20 = 0x20 | EnvelopeProbe::kMult4, .r80 = static_cast<std::uint8_t>(rr)});
  Render(chip, 100);
  KeyOff(chip, 0, EnvelopeProbe::kFnumber, EnvelopeProbe::kBlock);
  const double expected = ManualSeconds(kDecay10To90Ms, 4 * rr + kKsrOffOffset);
  const auto trace = ProbeTrace(chip, static_cast<std::size_t>(expected * 1.5 * kRate) + 64);
  EXPECT_NEAR(FallSeconds(trace), expected, expected * 0.03);
}

INSTANTIATE_TEST_SUITE_P(Rates, FallTime, ::testing::Values(1, 3, 5, 7, 9, 10), RateName);

// Key scale rate: the same decay rate runs faster for higher notes when KSR is set. Block 7
// with MULT 4 and block 6 with MULT 8 give the same pitch but key scale numbers 15 and 13.
double DecaySeconds(int block, bool ksr, int dr) {
  pc::opl2::Chip chip;
  const std::uint8_t mult = block == 7 ? 4 : 8;
  SetCarrierVoice(chip, 0,
                  {.r20 = static_cast<std::uint8_t>(0x20 | (ksr ? 0x10 : 0) | mult),
                   .r60 = static_cast<std::uint8_t>(0xF0 | dr),
                   .r80 = 0xF0});
  KeyOn(chip, 0, EnvelopeProbe::kFnumber, block);
  return FallSeconds(ProbeTrace(chip, 200'000));
}

TEST(KeyScaleRate, ShortensTimesByKey) {
  constexpr int kDr = 3;
  const double off = DecaySeconds(7, false, kDr);
  EXPECT_NEAR(DecaySeconds(6, false, kDr), off, off * 0.02) << "KSR off: both keys add 3";
  const double high = DecaySeconds(7, true, kDr);  // effective 4 * 3 + 15
  const double low = DecaySeconds(6, true, kDr);   // effective 4 * 3 + 13
  EXPECT_NEAR(off / high, 8.0, 8.0 * 0.05);
  EXPECT_NEAR(low / high, 7.0 / 5.0, 0.05);
}

// Held level in dB below full scale once attack and decay are over, from the crests of the
// last 2048 samples.
double HeldDb(const OperatorRegs& regs, int fnumber = EnvelopeProbe::kFnumber,
              int block = EnvelopeProbe::kBlock) {
  pc::opl2::Chip chip;
  SetCarrierVoice(chip, 0, regs);
  KeyOn(chip, 0, fnumber, block);
  const auto x = Render(chip, 20'000);
  int peak = 0;
  for (std::size_t i = x.size() - 2048; i < x.size(); ++i) peak = std::max(peak, Amplitude(x[i]));
  return peak == 0 ? INFINITY : 20 * std::log10(static_cast<double>(kFullScale) / peak);
}

// Envelope steps are 1/32 of a halving: the manual's 0.1875 dB is 0.188 dB.
double StepsDb(int steps) {
  return steps * 20 * std::log10(2.0) / 32;
}

// The output is an integer: allow one and a half steps of it at the expected amplitude.
double DbTolerance(double db) {
  const double amplitude = kFullScale * std::pow(10.0, -db / 20);
  return 20 * std::log10(amplitude / (amplitude - 1.5)) + 0.02;
}

constexpr std::uint8_t kProbe20 = 0x20 | EnvelopeProbe::kMult4;

TEST(Levels, TotalLevelStepsOf075Db) {
  for (int tl : {1, 2, 8, 16, 32, 48}) {
    EXPECT_NEAR(HeldDb({.r20 = kProbe20, .r40 = static_cast<std::uint8_t>(tl)}), StepsDb(4 * tl),
                DbTolerance(StepsDb(4 * tl)))
        << "TL " << tl;
  }
}

TEST(Levels, KeyScaleLevelPerOctave) {
  // KSL field 1, 2, 3: 3, 1.5 and 6 dB per octave (16, 8 and 32 envelope steps). F-number
  // 512 at block 7 is the table's 36 dB entry at 6 dB per octave (48 steps of 0.75 dB).
  const struct {
    std::uint8_t ksl;
    int steps_per_octave;
  } cases[] = {{1, 16}, {2, 8}, {3, 32}};
  for (const auto& c : cases) {
    const auto r40 = static_cast<std::uint8_t>(c.ksl << 6);
    const double top = HeldDb({.r20 = kProbe20, .r40 = r40}, 512, 7);
    const double below = HeldDb({.r20 = 0x28, .r40 = r40}, 512, 6);
    const double expected = StepsDb(48 * c.steps_per_octave / 8);
    EXPECT_NEAR(top, expected, DbTolerance(expected)) << "KSL " << int{c.ksl};
    EXPECT_NEAR(top - below, StepsDb(c.steps_per_octave), 2 * DbTolerance(expected))
        << "KSL " << int{c.ksl};
  }
  EXPECT_NEAR(HeldDb({.r20 = kProbe20}), 0.0, 0.01) << "KSL 0 adds nothing";
  EXPECT_NEAR(HeldDb({.r20 = 0x28, .r40 = 0xC0}, 512, 0), 0.0, 0.01) << "low keys clamp at 0";
}

TEST(Levels, KeyScaleLevelMatchesManualTable) {
  // The manual's attenuation at 3 dB per octave for a few keys; MULT only keeps the pitch
  // where the crests can be read.
  const struct {
    int fnumber;
    int block;
    std::uint8_t mult;
    double db;
  } cases[] = {{960, 7, 0, 21.0}, {512, 7, 4, 18.0},  {64, 7, 1, 9.0},
               {960, 1, 8, 3.0},  {192, 3, 8, 1.875}, {320, 2, 8, 1.125}};
  for (const auto& c : cases) {
    const OperatorRegs regs{.r20 = static_cast<std::uint8_t>(0x20 | c.mult), .r40 = 0x40};
    const double expected = StepsDb(static_cast<int>(c.db / 0.1875));
    EXPECT_NEAR(HeldDb(regs, c.fnumber, c.block), expected, DbTolerance(expected))
        << "F-number " << c.fnumber << " block " << c.block;
  }
}

TEST(Levels, SustainLevelStepsOf3Db) {
  for (int sl : {1, 2, 5, 10, 14}) {
    const OperatorRegs regs{
        .r20 = kProbe20, .r60 = 0xF8, .r80 = static_cast<std::uint8_t>(sl << 4)};
    EXPECT_NEAR(HeldDb(regs), StepsDb(16 * sl), DbTolerance(StepsDb(16 * sl))) << "SL " << sl;
  }
  // SL 15 is 93 dB: far below what the output can show, not 45 dB.
  EXPECT_EQ(HeldDb({.r20 = kProbe20, .r60 = 0xF8, .r80 = 0xF0}), INFINITY);
}

TEST(EgType, SustainedHoldsPercussiveFallsOn) {
  const OperatorRegs sustained{.r20 = kProbe20, .r60 = 0xF8, .r80 = 0x38};
  OperatorRegs percussive = sustained;
  percussive.r20 = EnvelopeProbe::kMult4;
  EXPECT_NEAR(HeldDb(sustained), StepsDb(48), DbTolerance(StepsDb(48)));
  EXPECT_EQ(HeldDb(percussive), INFINITY) << "falls on at the release rate while keyed on";
}

}  // namespace

namespace {

// A held note at its full level, then the key bit cleared and set again `gap` samples later
// (0: both writes between the same two samples).
std::vector<std::int16_t> Retriggered(std::size_t gap) {
  pc::opl2::Chip chip;
  KeyProbe(chip, {.r20 = 0x24, .r60 = 0xF0, .r80 = 0x0F});  // fastest release
  Render(chip, 2000);
  KeyOff(chip, 0, EnvelopeProbe::kFnumber, EnvelopeProbe::kBlock);
  std::vector<std::int16_t> out = Render(chip, gap);
  KeyOn(chip, 0, EnvelopeProbe::kFnumber, EnvelopeProbe::kBlock);
  const std::vector<std::int16_t> after = Render(chip, 200);
  out.insert(out.end(), after.begin(), after.end());
  return out;
}

// The chip samples the key bit once a sample: a key-off and key-on between the same two
// samples are never seen, one a sample apart restarts the note from phase 0. A key change is
// acted on after the sample it is seen in.
TEST(KeyBit, SampledOncePerSample) {
  pc::opl2::Chip held;
  KeyProbe(held, {.r20 = 0x24, .r60 = 0xF0, .r80 = 0x0F});
  Render(held, 2000);
  EXPECT_EQ(Retriggered(0), Render(held, 200)) << "the note goes on untouched";

  const std::vector<std::int16_t> restarted = Retriggered(1);
  pc::opl2::Chip fresh;
  KeyProbe(fresh, {.r20 = 0x24, .r60 = 0xF0, .r80 = 0x0F});
  const std::vector<std::int16_t> from_start = Render(fresh, 200);
  EXPECT_EQ(std::vector<std::int16_t>(restarted.begin() + 2, restarted.end()),
            std::vector<std::int16_t>(from_start.begin() + 1, from_start.end()))
      << "the phase starts again";
}

}  // namespace
