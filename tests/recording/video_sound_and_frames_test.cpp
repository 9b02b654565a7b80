// What a video is made of, natively and in the page alike: the loudness meter against tones of
// known loudness, the leveller's gain and ceiling, the frames' sharp blocks and BT.709 colours,
// and the message preset's bitrate and whole rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "hosts/record/loudness.h"
#include "hosts/record/video_frame.h"
#include "hosts/record/video_preset.h"

namespace {

constexpr double kChipRate = 3'579'545.0 / 72;

std::vector<std::int16_t> Tone(double hz, double dbfs, double seconds, double rate) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
  const double amplitude = 32767 * std::pow(10.0, dbfs / 20);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(
        std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
  return s;
}

double Measure(const std::vector<std::int16_t>& s, double rate) {
  pc::LoudnessMeter meter(rate);
  meter.Add(s.data(), s.size());
  return meter.Integrated();
}

// A full-scale 1 kHz sine reads -3.01 LUFS in one channel; the weighting lifts high notes and
// cuts the lowest (figures of ffmpeg's ebur128 for the same tones); silence is gated out, so a
// tone between long pauses reads as the tone (less a little for the blocks at its edges), not
// as the 3 dB less its share of the whole would give.
TEST(Loudness, MeterReadsTonesAsBroadcastMetersDo) {
  const struct {
    double hz, dbfs, rate, lufs, within;
  } cases[] = {
      {1000, -20, 48000, -23.01, 0.05},  {1000, -20, kChipRate, -23.01, 0.05},
      {1000, 0, kChipRate, -3.01, 0.05}, {4000, -20, kChipRate, -19.7, 0.1},
      {30, -20, kChipRate, -32.0, 0.15},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Measure(Tone(c.hz, c.dbfs, 5, c.rate), c.rate), c.lufs, c.within) << c.hz;
  std::vector<std::int16_t> paused(static_cast<std::size_t>(10 * kChipRate), 0);
  const auto tone = Tone(1000, -20, 5, kChipRate);
  paused.insert(paused.begin() + static_cast<std::ptrdiff_t>(2 * kChipRate), tone.begin(),
                tone.end());
  EXPECT_NEAR(Measure(paused, kChipRate), -23.01, 0.3);
  EXPECT_EQ(Measure(std::vector<std::int16_t>(100'000, 0), kChipRate), -70.0);
}

std::vector<std::int16_t> Level(const std::vector<std::int16_t>& in, double gain_db,
                                double ceiling) {
  pc::Leveller leveller(gain_db, ceiling, kChipRate);
  std::vector<std::int16_t> out;
  for (std::size_t at = 0; at < in.size(); at += 1000)  // in pieces, as a run hands them over
    leveller.Process(in.data() + at, std::min<std::size_t>(1000, in.size() - at), out);
  leveller.Flush(out);
  return out;
}

int Peak(const std::vector<std::int16_t>& s) {
  int peak = 0;
  for (const std::int16_t v : s) peak = std::max(peak, std::abs(int{v}));
  return peak;
}

// A quiet sound is raised to the loudness asked for, unchanged in shape and length; a loud one
// is held under the ceiling however far the gain would push it; the gain for a sound follows
// from its loudness, and silence gets none.
TEST(Loudness, LevellerRaisesTheSoundAndKeepsPeaksUnderTheCeiling) {
  const auto quiet = Tone(440, -30, 4, kChipRate);
  const double gain = pc::LevellingGainDb(Measure(quiet, kChipRate));
  const auto raised = Level(quiet, gain, pc::kVideoCeilingDbfs);
  ASSERT_EQ(raised.size(), quiet.size());
  EXPECT_NEAR(Measure(raised, kChipRate), pc::kVideoLoudness, 0.05);
  EXPECT_NEAR(raised[1000] / double(quiet[1000]), std::pow(10.0, gain / 20), 0.01);

  auto loud = Tone(440, -20, 4, kChipRate);
  for (std::size_t i = 50'000; i < 50'100; ++i) loud[i] = 30'000;  // a click
  const auto limited = Level(loud, 12, pc::kVideoCeilingDbfs);
  ASSERT_EQ(limited.size(), loud.size());
  EXPECT_LE(Peak(limited), std::lround(32767 * std::pow(10.0, pc::kVideoCeilingDbfs / 20)));
  EXPECT_GT(Peak(limited), 32767 * std::pow(10.0, (pc::kVideoCeilingDbfs - 0.5) / 20));
  EXPECT_EQ(pc::LevellingGainDb(-70), 0);
}

// Each frame pixel shows the screen pixel under its centre: at 1600x1200 every pixel is a 5x6
// block, at 960x720 rows of 3 and 4 alternate; colours are BT.709 at limited range.
TEST(VideoFrame, SharpBlocksInBt709) {
  std::array<std::uint8_t, pc::kScreenBytes> screen{};
  std::array<std::uint8_t, 768> dac{};
  const std::uint8_t colours[][3] = {{63, 63, 63}, {63, 0, 0}, {0, 63, 0}, {0, 0, 63}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) dac[(i + 1) * 3 + c] = colours[i][c];
  for (int i = 0; i < pc::kScreenBytes; ++i)
    screen[i] = static_cast<std::uint8_t>((i % 320 + i / 320) % 5);
  pc::VideoFrameMaker exact(1600, 1200);
  const auto frame = exact.Make(screen, dac);
  ASSERT_EQ(frame.size(), 1600u * 1200 * 3 / 2);
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; x += 7) {
      const int expected = (x / 5 + y / 6) % 5;
      const std::uint8_t luma[] = {16, 235, 63, 173, 32};  // black, white, red, green, blue
      ASSERT_EQ(frame[y * 1600 + x], luma[expected]) << x << "," << y;
    }
  // Chroma of a flat red and a flat blue screen.
  const struct {
    std::uint8_t index, cb, cr;
  } flat[] = {{1, 128, 128}, {2, 102, 240}, {4, 240, 118}};
  pc::VideoFrameMaker message(960, 720);
  for (const auto& f : flat) {
    screen.fill(f.index);
    const auto yuv = message.Make(screen, dac);
    EXPECT_EQ(yuv[960 * 720], f.cb) << int{f.index};
    EXPECT_EQ(yuv[960 * 720 + 480 * 360], f.cr) << int{f.index};
  }
  screen.fill(0);
  for (int x = 0; x < 320; ++x) screen[x] = 1;  // the top row only
  const auto rows = message.Make(screen, dac);
  int lit = 0;
  while (rows[lit * 960] == 235) ++lit;
  EXPECT_EQ(lit, 4);  // 720 / 200 = 3.6: the first row gets 4
}

// The message preset fits its file under 16 MB from a short run (its rate capped) to a greeting
// of some 290 lines, beyond which its least rate makes it larger; the others keep their rates.
TEST(VideoPreset, MessageBitrateFollowsTheLength) {
  const pc::VideoPreset& message = *pc::FindVideoPreset("message");
  for (const double seconds : {20.0, 88.5, 160.0, 370.0}) {
    const double bytes =
        (pc::VideoBitrate(message, seconds) + message.audio_bits_per_second) * seconds / 8;
    EXPECT_LT(bytes, 0.9 * pc::kMessageBytes) << seconds;
  }
  EXPECT_EQ(pc::VideoBitrate(message, 20), 3'000'000u);
  EXPECT_GT(pc::VideoBitrate(message, 160), 500'000u);
  EXPECT_EQ(pc::VideoBitrate(*pc::FindVideoPreset("hd"), 88.5), 8'000'000u);
  EXPECT_EQ(pc::FindVideoPreset("4k"), nullptr);
}

// The message preset is 4:3 with every row of the PC a whole number of rows high: the scroller's
// step then moves the letters unchanged, which the encoders predict; with rows of 3 and 4 each
// step reshapes them, and the page's encoder cannot keep to the bitrate.
TEST(VideoPreset, MessageRowsAreWhole) {
  const pc::VideoPreset& message = *pc::FindVideoPreset("message");
  EXPECT_EQ(message.width * 3, message.height * 4);
  std::array<std::uint8_t, pc::kScreenBytes> screen{};
  std::array<std::uint8_t, 768> dac{};
  dac[3] = dac[4] = dac[5] = 63;  // 1: white
  for (int y = 0; y < 200; y += 2) std::fill_n(screen.begin() + y * 320, 320, 1);
  pc::VideoFrameMaker maker(message.width, message.height);
  const auto frame = maker.Make(screen, dac);
  std::vector<int> runs = {1};  // the heights of the frame's bands, white and black by turns
  for (int y = 1; y < message.height; ++y) {
    if (frame[y * message.width] == frame[(y - 1) * message.width])
      ++runs.back();
    else
      runs.push_back(1);
  }
  EXPECT_EQ(runs, std::vector<int>(200, message.height / 200));
}

}  // namespace
