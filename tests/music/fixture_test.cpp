// The kept modules: the files match their tables, the built-in tune is one the player takes
// from outside as well, and a fixture's register traffic matches the expected log, worked out
// by hand from the module's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/builtin.h"
#include "fixtures.h"
#include "music/analysis/validator.h"
#include "music/loader.h"
#include "rig.h"
#include "tests/support/files.h"

namespace music_test {
namespace {

const std::string kFixtureDir = VESNA_SOURCE_DIR "/tests/fixtures/music/";

using test_support::ReadBytes;
using test_support::ReadText;

// The log as `vesna --opl-log` writes it: "T RR VV" a line.
std::string Log(const std::vector<Write>& writes) {
  std::string out;
  char line[32];
  for (const Write& w : writes) {
    std::snprintf(line, sizeof line, "%llu %02x %02x\n", static_cast<unsigned long long>(w.tick),
                  w.reg, w.value);
    out += line;
  }
  return out;
}

TEST(Fixtures, FilesMatchTheirTables) {
  for (const Fixture& f : Fixtures()) {
    EXPECT_EQ(ReadBytes(kFixtureDir + f.name + ".rad"), FileBytes(f))
        << f.name << ": run music_make_fixtures";
  }
}

// The tune plays through its whole loop (about 70 s, 1,280 ticks) and on without stopping.
TEST(Fixtures, BuiltInTuneIsAValidModule) {
  const auto tune = data::Tune();
  ASSERT_GE(tune.size(), 17u);
  EXPECT_EQ(std::string(tune.begin(), tune.begin() + 4), "RAD ");
  EXPECT_EQ(tune[16], 16);
  EXPECT_EQ(music::ValidateModule(tune).problem, "");
  auto rig = MakeRig();
  ASSERT_TRUE(rig->Start(std::vector<std::uint8_t>(tune.begin(), tune.end())));
  rig->Run(3000);
  EXPECT_TRUE(rig->player.Playing);
}

// The last byte in the player's reach is 65,535: a module whose final entry ends there or one
// byte earlier plays its note on every pass of its one pattern (64 lines at speed 2).
TEST(Fixtures, ModulesEndingAtTheEdgeOfReachPlay) {
  for (const char* name : {"ends_at_65534", "ends_at_65535"}) {
    auto rig = MakeRig();
    ASSERT_TRUE(rig->Start(ReadBytes(kFixtureDir + name + ".rad"))) << name;
    rig->Run(3 * 128);
    EXPECT_TRUE(rig->player.Playing) << name;
    EXPECT_EQ(rig->TicksWriting(0xB0), (std::vector<std::uint64_t>{1, 129, 257})) << name;
  }
}

// effects.rad for 160 ticks: the reset, then every effect of its lines, a break into
// order entry 1, and the jump back to entry 0. On a mismatch the actual log is left in the build
// folder for review.
TEST(Fixtures, EffectsPlayAsLogged) {
  auto rig = MakeRig();
  rig->module = ReadBytes(kFixtureDir + "effects.rad");
  ASSERT_TRUE(music::MusicInit(rig->player, rig->platform, rig->module));
  platform::TimerHook(rig->platform);
  rig->Run(160);
  const std::string actual = Log(rig->host.writes);
  const std::string expected = ReadText(kFixtureDir + "effects.opl");
  EXPECT_EQ(actual, expected);
  if (actual != expected) std::ofstream(VESNA_BINARY_DIR "/effects.opl.actual") << actual;
}

}  // namespace
}  // namespace music_test
