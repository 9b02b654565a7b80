// The built-in tune: its source compiles to the module the intro holds, the module has the
// shape the intro's running order relies on, and one pass of it lasts about 70 seconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "data/builtin.h"
#include "keyed_play.h"
#include "music/analysis/validator.h"
#include "tools/tunec/compiler.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string SourceText() {
  const Bytes b = ReadFile(VESNA_SOURCE_DIR "/data/tune.txt");
  return {b.begin(), b.end()};
}

TEST(BuiltinTune, SourceCompilesToTheModuleInData) {
  const tunec::Compiled compiled = tunec::Compile(SourceText());
  ASSERT_TRUE(compiled.errors.empty()) << tunec::Format(compiled.errors[0], "tune.txt");
  EXPECT_EQ(compiled.module, ReadFile(VESNA_SOURCE_DIR "/data/tune.rad"))
      << "data/tune.rad is stale: rebuild it with the tune_rad target";
  const auto embedded = data::Tune();
  EXPECT_EQ(compiled.module, Bytes(embedded.begin(), embedded.end()));
}

// Walks the module as the player reads it, independently of the compiler.
struct Layout {
  std::vector<int> instruments;
  Bytes order;
  std::vector<int> stored_patterns;
  std::set<int> used_instruments;
  std::size_t end_of_patterns = 0;
};

std::uint16_t Word(std::span<const std::uint8_t> m, std::size_t at) {
  return static_cast<std::uint16_t>(m[at] | m[at + 1] << 8);
}

// Checks one pattern's lines in place and returns the position after them.
std::size_t WalkPattern(std::span<const std::uint8_t> m, std::size_t p, Layout& layout) {
  for (int expected = 0; expected < 64; ++expected) {
    const std::uint8_t line = m[p++];
    EXPECT_EQ(line & 0x7F, expected);
    EXPECT_EQ((line & 0x80) != 0, expected == 63) << "line " << expected;
    for (bool last = false; !last; p += 3) {
      last = (m[p] & 0x80) != 0;
      EXPECT_LE(m[p] & 0x7F, 8) << "line " << expected;
      EXPECT_EQ(m[p + 2] & 0x0F, 0) << "an effect on line " << expected;
      const int instrument = (m[p + 1] >> 7) << 4 | m[p + 2] >> 4;
      if (instrument != 0) layout.used_instruments.insert(instrument);
    }
  }
  return p;
}

Layout Walk(std::span<const std::uint8_t> m) {
  Layout layout;
  std::size_t p = 18;
  while (m[p] != 0) {
    layout.instruments.push_back(m[p]);
    p += 12;
  }
  ++p;
  layout.order.assign(m.begin() + p + 1, m.begin() + p + 1 + m[p]);
  const std::size_t table = p + 1 + m[p];
  for (int n = 0; n < 32; ++n) {
    const std::uint16_t at = Word(m, table + 2 * n);
    if (at == 0) continue;
    layout.stored_patterns.push_back(n);
    layout.end_of_patterns = WalkPattern(m, at, layout);
  }
  return layout;
}

TEST(BuiltinTune, HasTheShapeTheIntroPlays) {
  const auto m = data::Tune();
  ASSERT_GT(m.size(), 18u);
  EXPECT_EQ(std::string(m.begin(), m.begin() + 16), "RAD by REALiTY!!");
  EXPECT_EQ(m[16], 0x10);
  EXPECT_EQ(m[17], 0x42) << "speed 2, slow timer, no description";
  ASSERT_TRUE(music::ValidateModule(m).ok()) << music::ValidateModule(m).problem;

  const Layout layout = Walk(m);
  EXPECT_EQ(layout.instruments, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  Bytes order = {2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
  order.resize(47, 128);
  EXPECT_EQ(layout.order, order);
  EXPECT_EQ(layout.stored_patterns, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(layout.used_instruments, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(layout.end_of_patterns, m.size()) << "bytes after the last pattern";
}

TEST(BuiltinTune, OnePassPlaysTenPatternsInAboutSeventySeconds) {
  auto play = std::make_unique<tune_test::KeyedPlay>();
  ASSERT_TRUE(play->Start(data::Tune()));

  std::vector<int> positions = {0};
  int ticks = 0;
  while (ticks < 10'000) {
    play->Tick();
    ++ticks;
    const int position = play->player.OrderPosition;
    if (position == positions.back()) continue;
    positions.push_back(position);
    if (position == 0) break;
  }

  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
  // The wrap happens on the line tick of the tenth pattern's line 63; its effect tick follows.
  const int pass = ticks + 1;
  EXPECT_EQ(pass, 10 * 64 * 2);
  const double seconds = pass * 65'536.0 / 1'193'182.0;
  EXPECT_NEAR(seconds, 70.0, 1.0);
  EXPECT_EQ(play->host.keyed, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "a silent channel";
}

}  // namespace
