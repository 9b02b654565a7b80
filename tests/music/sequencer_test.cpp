// The sequencer's walk through lines, patterns and the order list. Every line that plays
// carries a marker: a set-volume entry on the pattern's own channel whose level names the line,
// so the carrier-level writes tell which line of which pattern played on which tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module_builder.h"
#include "music/sequencer.h"
#include "music/voice.h"
#include "rig.h"

namespace music_test {
namespace {

constexpr std::uint8_t kSlideChannel = 8;
constexpr std::uint8_t kSlideRegister = 0x43 + 0x12;  // carrier level of channel 8

struct Played {
  std::uint64_t tick;
  int channel;
  int line;
  friend bool operator==(const Played&, const Played&) = default;
};

void PrintTo(const Played& p, std::ostream* os) {
  *os << "{tick " << p.tick << ", ch " << p.channel << ", line " << p.line << "}";
}

Entry Mark(std::uint8_t channel, std::uint8_t line) {
  return {.channel = channel, .effect = 0xC, .parameter = line};
}
const Entry kSlide{.channel = kSlideChannel, .effect = 0xA, .parameter = 1};
Entry Break(std::uint8_t line) {
  return {.channel = 7, .effect = 0xD, .parameter = line};
}
Entry SetSpeed(std::uint8_t speed) {
  return {.channel = 7, .effect = 0xF, .parameter = speed};
}

// Lines of pattern `channel`, each with its marker and whatever follows it.
Pattern Marked(std::uint8_t channel, std::vector<std::uint8_t> lines,
               std::vector<Entry> extra = {}) {
  Pattern pattern;
  for (const std::uint8_t l : lines) {
    Line line{l, {Mark(channel, l)}};
    line.entries.insert(line.entries.end(), extra.begin(), extra.end());
    pattern.push_back(line);
  }
  return pattern;
}

std::vector<Played> PlayedLines(const Rig& rig) {
  std::vector<Played> out;
  for (const Write& w : rig.host.writes) {
    for (int ch = 0; ch < 8; ++ch) {
      if (w.reg == 0x43 + music::OperatorOffset[ch]) out.push_back({w.tick, ch, 63 - w.value});
    }
  }
  return out;
}

template <typename C>
std::string CaseName(const testing::TestParamInfo<C>& test) {
  return test.param.name;
}

struct Case {
  std::string name;
  Module module;
  std::uint64_t ticks;
  std::vector<Played> played;
};

std::vector<Case> Cases() {
  return {
      {"SpeedTwoPlaysEveryOtherTick",
       {.flags = 2, .patterns = {{0, Marked(0, {0, 1, 2})}}},
       6,
       {{1, 0, 0}, {3, 0, 1}, {5, 0, 2}}},
      {"BreakLineLastsOneTickMoreAtSpeedTwo",
       {.flags = 2,
        .orders = {0, 1},
        .patterns = {{0, Marked(0, {0}, {Break(0)})}, {1, Marked(1, {0, 1})}}},
       6,
       {{1, 0, 0}, {4, 1, 0}, {6, 1, 1}}},
      {"SetSpeedLengthensItsOwnLine",
       {.flags = 2, .patterns = {{0, {{0, {Mark(0, 0), SetSpeed(4)}}, {1, {Mark(0, 1)}}}}}},
       6,
       {{1, 0, 0}, {5, 0, 1}}},
      {"SetSpeedThenBreakInOneLine",
       {.flags = 2,
        .orders = {0, 1},
        .patterns = {{0, {{0, {Mark(0, 0), SetSpeed(4), Break(0)}}}}, {1, Marked(1, {0})}}},
       7,
       {{1, 0, 0}, {6, 1, 0}}},
      {"SpeedZeroLinesLast256Ticks",
       {.flags = 1, .patterns = {{0, {{0, {Mark(0, 0), SetSpeed(0)}}, {1, {Mark(0, 1)}}}}}},
       257,
       {{1, 0, 0}, {257, 0, 1}}},
      {"BreakAtSpeedZeroLastsOneTick",
       {.flags = 1,
        .orders = {0, 1},
        .patterns = {{0, {{0, {Mark(0, 0), SetSpeed(0), Break(0)}}}}, {1, Marked(1, {0})}}},
       2,
       {{1, 0, 0}, {2, 1, 0}}},
      {"EmptyPatternLasts64Lines",
       {.flags = 1, .orders = {5, 0}, .patterns = {{0, Marked(0, {0})}}},
       65,
       {{65, 0, 0}}},
      {"PatternEndingOnLine40StillLasts64Lines",
       {.flags = 1, .orders = {0, 1}, .patterns = {{0, Marked(0, {0, 40})}, {1, Marked(1, {0})}}},
       65,
       {{1, 0, 0}, {41, 0, 40}, {65, 1, 0}}},
      {"BreakOnLine63AdvancesTheOrderOnce",
       {.flags = 1,
        .orders = {0, 1, 2},
        .patterns = {{0, {{0, {Mark(0, 0)}}, {63, {Mark(0, 63), Break(5)}}}},
                     {1, Marked(1, {5, 6})},
                     {2, Marked(2, {0})}}},
       125,
       {{1, 0, 0}, {64, 0, 63}, {66, 1, 5}, {67, 1, 6}, {125, 2, 0}}},
      {"BreakIntoEmptyPatternWaitsOutItsLines",
       {.flags = 1,
        .orders = {0, 5, 2},
        .patterns = {{0, Marked(0, {0}, {Break(10)})}, {2, Marked(2, {0})}}},
       57,
       {{1, 0, 0}, {57, 2, 0}}},
      {"BreakPastEveryLinePlaysNothingUntilThePatternEnds",
       {.flags = 1,
        .orders = {0, 1, 2},
        .patterns = {{0, Marked(0, {0}, {Break(10)})},
                     {1, Marked(1, {0, 1, 2, 3, 4, 5})},
                     {2, Marked(2, {0})}}},
       57,
       {{1, 0, 0}, {57, 2, 0}}},
      {"BreakToLine10FindsLine12",
       {.flags = 1,
        .orders = {0, 1},
        .patterns = {{0, Marked(0, {0}, {Break(10)})}, {1, Marked(1, {0, 5, 12, 20})}}},
       13,
       {{1, 0, 0}, {5, 1, 12}, {13, 1, 20}}},
      {"BreakAsFirstEntrySkipsTheRestOfTheLine",
       {.flags = 1,
        .orders = {0, 1},
        .patterns = {{0, {{0, {Break(1), Mark(0, 0)}}}}, {1, Marked(1, {1})}}},
       3,
       {{3, 1, 1}}},
      {"BreakTo64OrMoreIsIgnored",
       {.flags = 1, .patterns = {{0, Marked(0, {0, 1}, {Break(64)})}}},
       2,
       {{1, 0, 0}, {2, 0, 1}}},
      {"OrderListEndingInJumpLoopsToEntry0",
       {.flags = 1, .orders = {0, 1, 128}, .patterns = {{0, Marked(0, {0})}, {1, Marked(1, {0})}}},
       129,
       {{1, 0, 0}, {65, 1, 0}, {129, 0, 0}}},
      {"JumpLeadingToAJumpIsFollowed",
       {.flags = 1,
        .orders = {0, 0x82, 0x83, 1},
        .patterns = {{0, Marked(0, {0})}, {1, Marked(1, {0})}}},
       129,
       {{1, 0, 0}, {65, 1, 0}, {129, 0, 0}}},
      {"OrderListWrapsWithoutAJump",
       {.flags = 1, .orders = {0, 1}, .patterns = {{0, Marked(0, {63})}, {1, Marked(1, {0})}}},
       192,
       {{64, 0, 63}, {65, 1, 0}, {192, 0, 63}}},
  };
}

class SequencerWalk : public testing::TestWithParam<Case> {};

TEST_P(SequencerWalk, PlaysTheExpectedLinesOnTheExpectedTicks) {
  const Case& c = GetParam();
  auto rig = MakeRig();
  ASSERT_TRUE(rig->Start(c.module));
  rig->Run(c.ticks);
  EXPECT_EQ(PlayedLines(*rig), c.played);
}

INSTANTIATE_TEST_SUITE_P(Cases, SequencerWalk, testing::ValuesIn(Cases()), CaseName<Case>);

// Effect ticks are seen through a volume slide armed on every line.
struct TickCase {
  std::string name;
  Module module;
  std::vector<std::uint64_t> line_ticks;
  std::vector<std::uint64_t> effect_ticks;
};

std::vector<TickCase> TickCases() {
  return {
      {"SpeedTwoAlternates",
       {.flags = 2, .patterns = {{0, Marked(0, {0, 1, 2, 3}, {kSlide})}}},
       {1, 3, 5, 7},
       {2, 4, 6, 8}},
      {"SpeedTwoBreakLineHasTwoEffectTicks",
       {.flags = 2,
        .orders = {0, 1},
        .patterns = {{0, {{0, {Mark(0, 0), kSlide}}, {1, {Mark(0, 1), kSlide, Break(2)}}}},
                     {1, Marked(0, {2, 3}, {kSlide})}}},
       {1, 3, 6, 8},
       {2, 4, 5, 7}},
      {"SpeedOneRunsSlidesOnlyAfterABreak",
       {.flags = 1,
        .orders = {0, 1},
        .patterns = {{0, {{0, {Mark(0, 0), kSlide}}, {1, {Mark(0, 1), kSlide, Break(0)}}}},
                     {1, Marked(0, {0, 1, 2}, {kSlide})}}},
       {1, 2, 4, 5, 6},
       {3}},
  };
}

class SequencerTicks : public testing::TestWithParam<TickCase> {};

TEST_P(SequencerTicks, SeparatesLineTicksFromEffectTicks) {
  const TickCase& c = GetParam();
  auto rig = MakeRig();
  ASSERT_TRUE(rig->Start(c.module));
  rig->Run(8);
  EXPECT_EQ(rig->TicksWriting(0x43), c.line_ticks);
  EXPECT_EQ(rig->TicksWriting(kSlideRegister), c.effect_ticks);
}

INSTANTIATE_TEST_SUITE_P(Cases, SequencerTicks, testing::ValuesIn(TickCases()), CaseName<TickCase>);

// A listener's steps through the order list: on to the next entry's first line at the next
// tick, its jumps followed; back to the last entry before that holds a pattern.
TEST(SequencerSteps, StepOrderFollowsJumpsOnAndSkipsThemBack) {
  Rig rig;
  ASSERT_TRUE(rig.Start(Module{.flags = 2,
                               .orders = {0, 0x80 | 2, 1, 2},
                               .patterns = {{0, Marked(0, {0, 1, 2, 3})},
                                            {1, Marked(1, {0, 1, 2, 3})},
                                            {2, Marked(2, {0, 1, 2, 3})}}}));
  rig.Run(3);  // lines 0 and 1 of pattern 0
  music::StepOrder(rig.player, 1);
  EXPECT_EQ(rig.player.OrderPosition, 2);  // through the jump at entry 1
  rig.Run(1);
  music::StepOrder(rig.player, 1);
  rig.Run(1);
  music::StepOrder(rig.player, -1);
  rig.Run(1);
  music::StepOrder(rig.player, -1);  // over the jump, to entry 0
  EXPECT_EQ(rig.player.OrderPosition, 0);
  rig.Run(1);
  EXPECT_EQ(
      PlayedLines(rig),
      (std::vector<Played>{{1, 0, 0}, {3, 0, 1}, {4, 1, 0}, {5, 2, 0}, {6, 1, 0}, {7, 0, 0}}));
}

}  // namespace
}  // namespace music_test
