// MusicInit: the chip reset, the header test, and where the tables are found.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "module_builder.h"
#include "music/sequencer.h"
#include "rig.h"

namespace music_test {
namespace {

std::vector<Write> ResetWrites() {
  std::vector<Write> writes;
  for (int reg = 0x20; reg <= 0xF5; ++reg) writes.push_back({0, static_cast<std::uint8_t>(reg), 0});
  writes.push_back({0, 0x01, 0x20});
  writes.push_back({0, 0x08, 0x00});
  writes.push_back({0, 0xBD, 0x00});
  return writes;
}

const Instrument kProbe{1, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA}};

Module Tiny() {
  return {.flags = 1, .instruments = {kProbe}, .patterns = {{0, {{0, {{0, N("E-4"), 1}}}}}}};
}

TEST(MusicInit, RejectsAWrongHeaderAfterTheReset) {
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  for (const Case c :
       {Case{"version 17", 16, 17}, Case{"signature", 2, 'd'}, Case{"signature space", 3, '!'}}) {
    std::vector<std::uint8_t> bytes = Build(Tiny()).bytes;
    bytes[c.at] = c.value;
    auto rig = MakeRig();
    EXPECT_FALSE(music::MusicInit(rig->player, rig->platform, bytes)) << c.name;
    EXPECT_EQ(rig->host.writes, ResetWrites()) << c.name;
    EXPECT_FALSE(rig->player.Playing) << c.name;
  }
}

TEST(MusicInit, OnlyTheFirstFourSignatureBytesAndTheVersionCount) {
  std::vector<std::uint8_t> bytes = Build(Tiny()).bytes;
  for (int i = 4; i < 16; ++i) bytes[i] = '?';
  auto rig = MakeRig();
  EXPECT_TRUE(rig->Start(bytes));
}

TEST(MusicInit, NoModuleAfterPlaySilencesEveryRegister) {
  auto rig = MakeRig();
  ASSERT_TRUE(rig->Start(Tiny()));
  rig->Run(3);
  platform::TimerUnhook(rig->platform);
  EXPECT_FALSE(music::MusicInit(rig->player, rig->platform, {}));
  const auto& regs = rig->machine.opl_registers();
  for (int reg = 0x20; reg <= 0xF5; ++reg) EXPECT_EQ(regs[reg], 0) << std::hex << reg;
}

// A rejected module leaves the player as it was: the module already loaded plays on.
TEST(MusicInit, RejectedModuleLeavesTheLoadedOnePlaying) {
  auto rig = MakeRig();
  ASSERT_TRUE(rig->Start(Tiny()));
  std::vector<std::uint8_t> bad = Build(Tiny()).bytes;
  bad[16] = 17;
  EXPECT_FALSE(music::MusicInit(rig->player, rig->platform, bad));
  rig->host.writes.clear();
  rig->Run(1);
  EXPECT_EQ(rig->To(0xA4).size() + rig->To(0xA0).size(), 1u);
}

TEST(MusicInit, DescriptionIsSkippedUpToItsEnd) {
  for (const char* text : {"", "Vesna, 8 March"}) {
    Module m = Tiny();
    m.description = text;
    auto rig = MakeRig();
    ASSERT_TRUE(rig->Start(m)) << '"' << text << '"';
    rig->Run(1);
    // The instrument's carrier byte reached register 23h: the list was found after the text.
    EXPECT_EQ(rig->To(0x23), (std::vector<Write>{{1, 0x23, 0xA0}})) << '"' << text << '"';
  }
}

// A description with no 0 up to the last position in reach (or up to the module's end, when it
// is shorter) ends nowhere: the module is refused and the player left as it was.
TEST(MusicInit, ADescriptionWithoutItsEndIsRefused) {
  for (const std::size_t size : {std::size_t{100}, std::size_t{65'535}, std::size_t{65'536}}) {
    std::vector<std::uint8_t> bytes(size, '.');
    const std::string header = "RAD by REALiTY!!";
    std::copy(header.begin(), header.end(), bytes.begin());
    bytes[16] = 0x10;
    bytes[17] = 0x82;
    auto rig = MakeRig();
    EXPECT_FALSE(music::MusicInit(rig->player, rig->platform, bytes)) << size;
    EXPECT_FALSE(rig->player.Playing) << size;
  }
}

TEST(MusicInit, UndefinedNumbersKeepTheirEntriesAcrossModules) {
  auto rig = MakeRig();
  Module first = Tiny();
  first.instruments = {{5, kProbe.registers}};
  ASSERT_TRUE(rig->Start(first));
  const std::uint16_t five = rig->player.InstrumentTable[5];
  EXPECT_NE(five, 0);
  for (int i = 1; i < 32; ++i) {
    if (i != 5) {
      EXPECT_EQ(rig->player.InstrumentTable[i], 0) << i;
    }
  }
  const std::vector<std::uint8_t> second = Build(Tiny()).bytes;
  ASSERT_TRUE(music::MusicInit(rig->player, rig->platform, second));
  EXPECT_EQ(rig->player.InstrumentTable[5], five);
}

// The per-channel state belongs to the voices, not to the module.
TEST(MusicInit, KeepsThePerChannelState) {
  auto rig = MakeRig();
  ASSERT_TRUE(rig->Start(Module{.flags = 1, .patterns = {{0, {{0, {{3, N("E-4"), 0, 0x3, 9}}}}}}}));
  rig->Run(1);
  ASSERT_TRUE(music::MusicInit(rig->player, rig->platform, rig->module));
  EXPECT_EQ(rig->player.TonePortaSpeed[3], 9);
  EXPECT_EQ(rig->player.TonePortaTarget[3], 1466);
}

TEST(MusicTick, BeforeAnyModuleWritesNothing) {
  auto rig = MakeRig();
  for (int i = 0; i < 300; ++i) music::MusicTick(rig->player, rig->platform);
  EXPECT_TRUE(rig->host.writes.empty());
  EXPECT_FALSE(music::MusicInit(rig->player, rig->platform, {}));
  rig->host.writes.clear();
  for (int i = 0; i < 300; ++i) music::MusicTick(rig->player, rig->platform);
  EXPECT_TRUE(rig->host.writes.empty());
}

}  // namespace
}  // namespace music_test
