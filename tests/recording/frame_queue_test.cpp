// The queue between a run and its encoder: whatever threads make the frames, the encoder gets
// the frames and the sound between them in the order they came, each frame as one maker makes
// it; an encoder that fails stops the run's pushes.
#include "hosts/record/frame_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 40;

class Recorded : public pc::FrameQueue::Sink {
 public:
  std::vector<std::string> items;  // "frame"+bytes or "sound"+samples, in the order handed on
  std::size_t fail_at = SIZE_MAX;
  bool Frame(std::span<const std::uint8_t> yuv) override {
    items.push_back("frame" + std::string(yuv.begin(), yuv.end()));
    return items.size() < fail_at;
  }
  bool Sound(std::span<const std::int16_t> samples) override {
    items.push_back("sound" + std::to_string(samples.front()) + "x" +
                    std::to_string(samples.size()));
    return items.size() < fail_at;
  }
};

struct Screen {
  std::array<std::uint8_t, pc::kScreenBytes> pixels;
  std::array<std::uint8_t, 768> dac;
};

Screen Numbered(int n) {
  Screen s;
  for (std::size_t i = 0; i < s.pixels.size(); ++i)
    s.pixels[i] = static_cast<std::uint8_t>(i * 7 + n);
  for (std::size_t i = 0; i < s.dac.size(); ++i) s.dac[i] = static_cast<std::uint8_t>((i + n) % 64);
  return s;
}

TEST(FrameQueue, HandsOnEverythingInOrderWhateverTheMakers) {
  pc::VideoFrameMaker maker(kWidth, kHeight);
  std::vector<std::string> expected;
  for (int n = 0; n < 600; ++n) {
    const Screen s = Numbered(n);
    const auto yuv = maker.Make(s.pixels, s.dac);
    expected.push_back("sound" + std::to_string(n) + "x3");
    expected.push_back("frame" + std::string(yuv.begin(), yuv.end()));
  }
  for (const int makers : {1, 3, 8}) {
    Recorded sink;
    pc::FrameQueue queue(sink, kWidth, kHeight, makers);
    for (int n = 0; n < 600; ++n) {
      const std::int16_t sound[3] = {static_cast<std::int16_t>(n), 0, 0};
      const Screen s = Numbered(n);
      ASSERT_TRUE(queue.PushSound(sound, 3));
      ASSERT_TRUE(queue.PushFrame(s.pixels, s.dac));
    }
    ASSERT_TRUE(queue.Drain());
    EXPECT_EQ(sink.items, expected) << makers << " makers";
  }
}

TEST(FrameQueue, AFailedEncoderStopsThePushes) {
  Recorded sink;
  sink.fail_at = 5;
  pc::FrameQueue queue(sink, kWidth, kHeight, 2);
  const Screen s = Numbered(0);
  bool refused = false;
  for (int n = 0; n < 10'000 && !refused; ++n) refused = !queue.PushFrame(s.pixels, s.dac);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(queue.Drain());
  EXPECT_EQ(sink.items.size(), 5u);
}

}  // namespace
