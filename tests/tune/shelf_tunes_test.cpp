// The tunes on the shelf beside the built-in one: each arrangement expands to the score kept
// beside it, each score compiles to the module kept beside it, and each module is one the
// player takes, loops after at least a minute and sounds on all nine channels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "keyed_play.h"
#include "music/analysis/validator.h"
#include "tests/support/files.h"
#include "tools/tunec/compiler.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::ReadText;

const fs::path kTunes = fs::path(VESNA_SOURCE_DIR) / "data/shelf";
const char* const kNames[] = {"elise", "greensleeves", "mimosa", "morning", "spring"};

TEST(ShelfTunes, ArrangementsExpandToTheirScores) {
  const fs::path scratch = fs::path(testing::TempDir()) / "shelf_tunes";
  fs::create_directories(scratch);
  for (const char* tune : kNames) {
    const std::string name = tune;
    const fs::path out = scratch / (name + ".txt");
    const std::string command = "/usr/bin/python3 '" VESNA_SOURCE_DIR "/tools/tunec/arrange.py' '" +
                                (kTunes / (name + ".arr")).string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadText(out), ReadText(kTunes / (name + ".txt")))
        << name << ".txt is stale: run tools/tunec/arrange.py on " << name << ".arr";
  }
}

TEST(ShelfTunes, ScoresCompileToTheModulesBesideThem) {
  for (const char* tune : kNames) {
    const std::string name = tune;
    const tunec::Compiled compiled = tunec::Compile(ReadText(kTunes / (name + ".txt")));
    ASSERT_TRUE(compiled.errors.empty()) << tunec::Format(compiled.errors[0], name + ".txt");
    EXPECT_EQ(compiled.module, ReadBytes(kTunes / (name + ".rad")))
        << name << ".rad is stale: rebuild it with the tune_rad target";
    EXPECT_EQ(music::ValidateModule(compiled.module).problem, "") << name;
  }
}

TEST(ShelfTunes, EachLoopsAfterAMinuteOrMoreOnAllNineChannels) {
  for (const char* tune : kNames) {
    const std::string name = tune;
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> module = ReadBytes(kTunes / (name + ".rad"));
    auto play = std::make_unique<tune_test::KeyedPlay>();
    ASSERT_TRUE(play->Start(module));

    int ticks = 0;
    int last_position = 0;
    bool wrapped = false;
    while (ticks < 100'000 && !wrapped) {
      play->Tick();
      ++ticks;
      wrapped = play->player.OrderPosition < last_position;
      last_position = play->player.OrderPosition;
    }
    ASSERT_TRUE(wrapped) << "never returns to the start";
    EXPECT_EQ(play->player.OrderPosition, 0);
    const double seconds = (ticks + 1) * 65'536.0 / 1'193'182.0;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    EXPECT_EQ(play->host.keyed, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "a silent channel";
  }
}

}  // namespace
