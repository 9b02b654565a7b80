// A module whose notes are struck again on every line while their envelopes are still rising,
// with key scale rate on, played through the PC's ports and stamped as the hosts stamp it. The
// chip must render that stream the same in runs of samples as one sample at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "module_builder.h"
#include "pc/opl2/stream.h"
#include "tests/opl2/voice.h"
#include "tests/support/played_stream.h"

namespace music_test {
namespace {

using pc::opl2::StampedWrite;

constexpr int kLines = 64;
constexpr int kAttackRates = 6;

// Slow attacks, key scale rate on in both operators (sustained, MULT 1), the modulator heard
// through FM with some feedback so that its own restarts count too.
Instrument SlowAttack(int k) {
  const auto ar = static_cast<std::uint8_t>(k + 1);  // 1-6: with KSR, rates 4-39
  return {static_cast<std::uint8_t>(k + 1),
          {0x31, 0x31, 0x00, 0x1C, static_cast<std::uint8_t>(ar << 4 | 3),
           static_cast<std::uint8_t>(ar << 4 | 2), 0x26, 0x35, 0x06, 0x00, 0x00}};
}

// Every channel struck on every line, its octave and instrument moving on by one each line, so
// that each channel plays every octave with every attack rate.
Module RestartsEveryLine() {
  Module m{.flags = 1};
  for (int k = 0; k < kAttackRates; ++k) m.instruments.push_back(SlowAttack(k));
  Pattern lines;
  for (int l = 0; l < kLines; ++l) {
    Line line{.number = static_cast<std::uint8_t>(l)};
    for (int ch = 0; ch < 9; ++ch) {
      const int note = 1 + (5 * l + ch) % 12;
      const int octave = (l + ch) % 8;
      line.entries.push_back(
          {.channel = static_cast<std::uint8_t>(ch),
           .note = static_cast<std::uint8_t>(note | octave << 4),
           .instrument = static_cast<std::uint8_t>(1 + (l + ch) % kAttackRates)});
    }
    lines.push_back(line);
  }
  m.patterns[0] = lines;
  return m;
}

// As the recorder renders: the stream synthesiser in buffers of its size.
std::vector<std::int16_t> InBuffers(const std::vector<StampedWrite>& writes, std::size_t n) {
  pc::opl2::StreamSynth synth;
  pc::opl2::SpanSource source(writes);
  std::vector<std::int16_t> out(n);
  for (std::size_t done = 0; done < n; done += 4096)
    synth.Render(out.data() + done, std::min<std::size_t>(4096, n - done), source);
  return out;
}

// Key-ons that restart a note: the channel's key-off went to an earlier sample.
int Restarts(const std::vector<StampedWrite>& writes) {
  std::array<bool, 9> on{};
  std::array<std::uint64_t, 9> off_at{};
  int restarts = 0;
  for (const StampedWrite& w : writes) {
    if (w.reg < 0xB0 || w.reg > 0xB8) continue;
    const int ch = w.reg - 0xB0;
    const bool key = (w.value & 0x20) != 0;
    if (on[ch] && !key) off_at[ch] = w.sample;
    if (!on[ch] && key && off_at[ch] != 0 && off_at[ch] < w.sample) ++restarts;
    on[ch] = key;
  }
  return restarts;
}

TEST(NotesRestartedInTheirAttack, SoundTheSameInRunsAsOneSampleAtATime) {
  const std::vector<StampedWrite> writes =
      testing_support::PlayedStream(Build(RestartsEveryLine()).bytes, kLines + 1);
  ASSERT_FALSE(writes.empty()) << "the player takes the module";
  EXPECT_GE(Restarts(writes), 9 * (kLines - 1));
  const std::size_t n = writes.back().sample + 4000;
  const std::vector<std::int16_t> expected = opl2_test::OneSampleAtATime(writes, n);
  const std::vector<std::int16_t> ours = InBuffers(writes, n);
  const auto loud = std::count_if(expected.begin(), expected.end(),
                                  [](std::int16_t v) { return std::abs(v) > 1024; });
  EXPECT_GT(loud, static_cast<std::ptrdiff_t>(n / 4));
  std::size_t first = 0;
  while (first < n && ours[first] == expected[first]) ++first;
  EXPECT_EQ(first, n) << "first different sample";
}

}  // namespace
}  // namespace music_test
