// A device that renders on the main flow scales once, with its own gain: what it plays, what it
// counts and what it reports clipped are the same samples.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/main_flow_sound.h"

namespace {

class Device : public pc::MainFlowSound {
 public:
  using MainFlowSound::MainFlowSound;
  void StartClock(std::chrono::steady_clock::time_point) override {}
  std::vector<std::int16_t> played;

 private:
  void Play(const std::int16_t* samples, std::size_t count) override {
    played.insert(played.end(), samples, samples + count);
  }
  void Quiet() override {}
  std::uint64_t Underruns() override { return 0; }
};

// All nine channels on one loud note, both operators of each heard, for a tenth of a second.
void PlayLoudChord(Device& device) {
  constexpr std::uint8_t kOperators[] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
  std::uint64_t dot = 0;
  const auto write = [&](std::uint8_t reg, std::uint8_t value) {
    device.Push(pc::DotInstant(++dot), reg, value);
  };
  for (std::uint8_t c = 0; c < 9; ++c) {
    for (const std::uint8_t op : {kOperators[c], static_cast<std::uint8_t>(kOperators[c] + 3)}) {
      write(0x20 + op, 0x01);
      write(0x40 + op, 0x00);
      write(0x60 + op, 0xF0);
      write(0x80 + op, 0x00);
    }
    write(0xC0 + c, 0x01);
    write(0xA0 + c, 0x80);
    write(0xB0 + c, 0x31);
  }
  device.Reached(pc::kDotClock / 10);
}

TEST(MainFlowSound, ScalesOnceAndReportsTheClippingOfWhatItPlayed) {
  Device plain(0);
  PlayLoudChord(plain);
  Device loud(60);
  PlayLoudChord(loud);
  ASSERT_FALSE(plain.played.empty());
  EXPECT_EQ(plain.rendered(), plain.played.size());
  EXPECT_EQ(loud.rendered(), loud.played.size());
  EXPECT_EQ(plain.Problems(), "");

  // +6 dB: the chip's samples through one gain of +6 dB, those past full scale clipped and
  // reported.
  std::vector<std::int16_t> expected = plain.played;
  pc::Gain gain(60);
  gain.Apply(expected.data(), expected.size());
  EXPECT_EQ(loud.played, expected);
  ASSERT_GT(gain.clipped(), 0u) << "the chord must be loud enough to clip at +6 dB";
  EXPECT_NE(loud.Problems().find("clipped"), std::string::npos) << loud.Problems();
}

}  // namespace
