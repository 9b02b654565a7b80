// The validator: the first problem of a module from outside, or none for what the player
// defines.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "module_builder.h"
#include "music/analysis/validator.h"

namespace music_test {
namespace {

Module Base() {
  return {.flags = 2,
          .instruments = {{1, {}}, {2, {}}},
          .orders = {0, 1, 0x80},
          .patterns = {{0, {{0, {{0, N("C-4"), 1}}}, {5, {{1, N("D-4"), 2, 0xA, 3}}}}},
                       {1, {{63, {{8, kOff}}}}}}};
}

struct Case {
  std::string name;
  std::function<void(Module&)> change_module;
  std::function<void(Built&)> change_bytes;
  std::string problem;  // empty: accepted
};

void Poke(Built& b, std::size_t at, std::uint8_t value) {
  b.bytes[at] = value;
}
void PatternAt(Built& b, int k, std::size_t pos) {
  b.bytes[b.pattern_table + 2 * k] = pos & 0xFF;
  b.bytes[b.pattern_table + 2 * k + 1] = static_cast<std::uint8_t>(pos >> 8);
}
std::size_t PatternPos(const Built& b, int k) {
  return b.bytes[b.pattern_table + 2 * k] | b.bytes[b.pattern_table + 2 * k + 1] << 8;
}

std::vector<Case> Cases() {
  auto none = [](auto&) {};
  return {
      {"Base", none, none, ""},
      {"TooShort", none, [](Built& b) { b.bytes.resize(16); }, "too short for a RAD header"},
      {"NoFlags", none, [](Built& b) { b.bytes.resize(17); }, "too short for a RAD header"},
      {"Signature", none, [](Built& b) { Poke(b, 3, '!'); }, "not a RAD module"},
      {"Version17", none, [](Built& b) { Poke(b, 16, 17); }, "not RAD version 1.0"},
      {"EmptyDescription", [](Module& m) { m.description = ""; }, none, ""},
      {"DescriptionWithoutEnd", [](Module& m) { m.description = "abc"; },
       [](Built& b) { b.bytes.resize(21); }, "description has no end"},
      {"InstrumentNumber32", [](Module& m) { m.instruments[1].number = 32; }, none,
       "instrument number above 31"},
      {"InstrumentListCut", none, [](Built& b) { b.bytes.resize(18 + 12); },
       "instrument list runs past the end"},
      {"InstrumentCut", none, [](Built& b) { b.bytes.resize(18 + 5); },
       "instrument runs past the end"},
      {"InstrumentDefinedTwice",
       [](Module& m) {
         m.instruments.push_back({1, {1}});
       },
       none, ""},
      {"OrderListMissing", none, [](Built& b) { b.bytes.resize(18 + 25); }, "order list missing"},
      {"OrderLength0", [](Module& m) { m.orders.clear(); }, none,
       "order list length outside 1-128"},
      {"OrderLength129", [](Module& m) { m.orders.assign(129, 0); }, none,
       "order list length outside 1-128"},
      {"OrderLength128", [](Module& m) { m.orders.assign(128, 1); }, none, ""},
      {"OrderListCut", none, [](Built& b) { b.bytes.resize(18 + 25 + 2); },
       "order list runs past the end"},
      {"PatternTableCut", none, [](Built& b) { b.bytes.resize(b.pattern_table + 63); },
       "pattern table runs past the end"},
      {"FirstEntryJump",
       [](Module& m) {
         m.orders = {0x81, 0};
       },
       none, "first order entry is a jump"},
      {"PatternNumber32",
       [](Module& m) {
         m.orders = {0, 32};
       },
       none, "pattern number above 31"},
      {"JumpOutsideTheList",
       [](Module& m) {
         m.orders = {0, 0x83, 1};
       },
       none, "order jump outside the order list"},
      {"JumpLoop",
       [](Module& m) {
         m.orders = {0, 0x82, 0x81};
       },
       none, "order jumps never reach a pattern"},
      {"JumpChainReachingAPattern",
       [](Module& m) {
         m.orders = {0, 0x82, 0x83, 1};
       },
       none, ""},
      {"EmptyPattern", [](Module& m) { m.orders = {7}; }, none, ""},
      {"LineNumber64", [](Module& m) { m.patterns[1][0].number = 64; }, none,
       "line number above 63"},
      {"LinesNotIncreasing", [](Module& m) { m.patterns[0][1].number = 0; }, none,
       "line numbers not increasing"},
      {"Channel9", [](Module& m) { m.patterns[1][0].entries[0].channel = 9; }, none,
       "channel number above 8"},
      {"ChannelBits4To6", [](Module& m) { m.patterns[1][0].entries[0].channel = 0x10; }, none,
       "channel number above 8"},
      {"DuplicateChannels",
       [](Module& m) {
         m.patterns[0][0].entries.push_back({0, N("E-4"), 3, 0xD, 9});
       },
       none, ""},
      {"IgnoredFlagBits", [](Module& m) { m.flags = 0x40 | 0x20 | 6; }, none, ""},
      {"UndefinedInstrumentAndOddNotes",
       [](Module& m) {
         m.patterns[0][0].entries.push_back({2, 0x4E, 20});
       },
       none, ""},
      {"PatternDataCut", none, [](Built& b) { b.bytes.pop_back(); },
       "pattern data runs past the end"},
      {"ParameterCut", none,
       [](Built& b) { b.bytes.resize(PatternPos(b, 0) + 4 + 4); },  // pattern 1 lost as well
       "pattern data runs past the end"},
      {"PatternOutsideTheFile", none, [](Built& b) { PatternAt(b, 1, b.bytes.size()); },
       "pattern data runs past the end"},
      {"UnplayedPatternIsNotRead", none, [](Built& b) { PatternAt(b, 9, 0xFFFF); }, ""},
      {"PatternBeyond64KiB", none,
       [](Built& b) {
         // The line starts in reach but its entry would need positions past 65,535.
         b.bytes.resize(0x10000 + 16, 0x80);
         PatternAt(b, 1, 0xFFFE);
       },
       "pattern data runs past the end"},
  };
}

class Validator : public testing::TestWithParam<Case> {};

TEST_P(Validator, FindsTheFirstProblem) {
  const Case& c = GetParam();
  Module m = Base();
  c.change_module(m);
  Built b = Build(m);
  c.change_bytes(b);
  EXPECT_EQ(std::string(music::ValidateModule(b.bytes).problem), c.problem);
}

INSTANTIATE_TEST_SUITE_P(Cases, Validator, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& test) { return test.param.name; });

TEST(Validator, AcceptsTheKeptModules) {
  EXPECT_TRUE(music::ValidateModule(Build(StandInTune()).bytes).ok());
  for (const Fixture& f : Fixtures())
    EXPECT_EQ(music::ValidateModule(FileBytes(f)).problem, f.refusal) << f.name;
}

}  // namespace
}  // namespace music_test
