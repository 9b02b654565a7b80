#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pc/clock.h"
#include "pc/machine.h"
#include "tests/support/recording_host.h"

namespace {

// The PIT's tick count over a virtual time t is floor(t * 1,193,182 / 65,536), exactly, even
// hours in.
TEST(Timer, DeliversExactlyTheTicksThatFellDue) {
  for (const std::uint64_t seconds : {0ull, 1ull, 7ull, 3600ull, 36'000ull}) {
    pc::Host host;
    pc::Machine m(host);
    const std::uint64_t dots = seconds * pc::kDotClock + 12'345;
    m.RunUntil(dots);
    const auto expected = static_cast<std::uint64_t>(
        (static_cast<unsigned __int128>(dots) * pc::kPitClock) / (pc::kDotClock * pc::kPitDivisor));
    EXPECT_EQ(m.bios_tick_count(), expected) << seconds << " s";
  }
}

// The 64-bit quotients against the 128-bit ones: both parts of an instant from zero to days
// and far beyond, with the remainders just below and at a whole.
TEST(Instant, QuotientsInSixtyFourBitsAgreeWithTheExactOnes) {
  using u128 = unsigned __int128;
  std::vector<std::uint64_t> values = {0,
                                       1,
                                       2,
                                       5'369'318,
                                       5'369'319,
                                       596'590,
                                       596'591,
                                       1'450'079'999,
                                       1'450'080'000,
                                       25'175'000ull * 3600 * 24,
                                       1ull << 40,
                                       1ull << 52};
  std::uint64_t random = 12345;
  for (int i = 0; i < 200; ++i) {
    random = random * 6364136223846793005ull + 1442695040888963407ull;
    values.push_back(random >> (20 + i % 24));
  }
  for (const std::uint64_t ticks : values) {
    for (const std::uint64_t dots : values) {
      const pc::Instant t{ticks % (1ull << 36), dots % (1ull << 46)};
      ASSERT_EQ((t.At<pc::kOplClock, 288>()), t.At(pc::kOplClock, 288)) << ticks << " " << dots;
      ASSERT_EQ(t.OplSample(), t.At(pc::kOplClock, pc::kOplCyclesPerSample));
      ASSERT_EQ((t.At<44'100, 1>()), t.At(44'100, 1));
    }
    const std::uint64_t tick = ticks % (1ull << 40);
    const u128 scaled = u128(tick) * pc::kPitDivisor * pc::kDotClock;
    ASSERT_EQ(pc::TickDueDot(tick),
              static_cast<std::uint64_t>((scaled + pc::kPitClock - 1) / pc::kPitClock))
        << tick;
    ASSERT_EQ(pc::TicksDueBy(ticks), pc::DotInstant(ticks).At(pc::kPitClock, pc::kPitDivisor));
  }
  // Exactly on a timer step, with both parts' left-overs short of it: the carry makes the step.
  const pc::Instant on_step{1'193'182, 322'240'000};
  EXPECT_EQ((on_step.At<pc::kOplClock, 288>()), 814'704'442u);
  EXPECT_EQ(on_step.At(pc::kOplClock, 288), 814'704'442u);
}

struct TickLog {
  std::vector<std::uint64_t> dots;
  pc::Machine* m = nullptr;
  static void Handler(void* self) {
    auto& log = *static_cast<TickLog*>(self);
    log.dots.push_back(log.m->now());
    log.m->Out(pc::kPicCommandPort, pc::kEndOfInterrupt);
  }
};

TEST(Timer, HoldsTicksWhileMaskedOrDisabledAndDeliversThemInOrder) {
  for (const bool use_cli : {false, true}) {
    pc::Host host;
    pc::Machine m(host);
    TickLog log{{}, &m};
    m.SetVector(pc::kTimerVector, {&TickLog::Handler, &log});
    if (use_cli)
      m.Cli();
    else
      m.Out(pc::kPicMaskPort, pc::kBiosPicMask | 1);
    m.RunUntil(pc::TickDueDot(5));
    EXPECT_TRUE(log.dots.empty());
    if (use_cli)
      m.Sti();
    else
      m.Out(pc::kPicMaskPort, pc::kBiosPicMask);
    EXPECT_EQ(log.dots.size(), 5u);  // all held ticks, at once
    m.RunUntil(pc::TickDueDot(7));
    ASSERT_EQ(log.dots.size(), 7u);
    EXPECT_EQ(log.dots[5], pc::TickDueDot(6));
  }
}

TEST(Timer, NoFurtherTickWithoutAcknowledgement) {
  pc::Host host;
  pc::Machine m(host);
  int calls = 0;
  m.SetVector(pc::kTimerVector, {[](void* c) { ++*static_cast<int*>(c); }, &calls});
  m.RunUntil(pc::TickDueDot(3));
  EXPECT_EQ(calls, 1);
}

// The rates the recordings name, worked out from the clocks' parts.
TEST(Rates, AreTheClocksInLowestTerms) {
  EXPECT_EQ(pc::kFrameRate.num, 125'875u);  // 25,175,000 / 359,200
  EXPECT_EQ(pc::kFrameRate.den, 1'796u);
  EXPECT_EQ(pc::kOplSampleRate, 49'716u);  // 3,579,545 / 72 = 49,715.9
  const pc::Rate half = pc::Reduced(pc::kFrameRate.num, 2 * pc::kFrameRate.den);
  EXPECT_EQ(half.num, 125'875u);
  EXPECT_EQ(half.den, 3'592u);
}

TEST(Retrace, StatusBitAndChanges) {
  EXPECT_EQ(pc::InputStatus(0), pc::kVerticalRetraceBit);
  EXPECT_EQ(pc::InputStatus(pc::kRetraceDots - 1), pc::kVerticalRetraceBit);
  EXPECT_EQ(pc::InputStatus(pc::kRetraceDots), 0);
  EXPECT_EQ(pc::NextRetraceChange(0), pc::kRetraceDots);
  EXPECT_EQ(pc::NextRetraceChange(pc::kRetraceDots), pc::kDotsPerFrame);
  EXPECT_EQ(pc::NextRetraceChange(pc::kDotsPerFrame - 1), pc::kDotsPerFrame);
}

TEST(Dac, WritesAndReadsAdvanceThroughRgbAndKeepSixBits) {
  pc::Host host;
  pc::Machine m(host);
  m.Out(pc::kDacWriteIndexPort, 255);
  for (std::uint8_t v : {10, 20, 30, 0xFF, 1, 2}) m.Out(pc::kDacDataPort, v);  // wraps to entry 0
  m.Out(pc::kDacReadIndexPort, 255);
  std::vector<int> back;
  for (int i = 0; i < 6; ++i) back.push_back(m.In(pc::kDacDataPort));
  EXPECT_EQ(back, (std::vector<int>{10, 20, 30, 63, 1, 2}));
}

TEST(Dos, PrintsUpToTheDollarAsUtf8) {
  testing_support::RecordingHost host;
  pc::Machine m(host);
  const std::uint8_t text[] = {'\n', 0x8C, 0xA0, 0xE0, 0xE2, 0xA0, '\r', '\n', '$', 'x'};
  m.DosPrintString(text);
  EXPECT_EQ(host.console, "\nМарта\r\n");
}

}  // namespace
