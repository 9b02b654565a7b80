// The chip against recordings of the real chip's logic: each fixture is a register stream and
// the digital output the chip gives for it. Every case is rendered and compared sample by
// sample; a case not yet identical is held to the identity it has reached.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/vgm_reader.h"
#include "tests/support/wav_reader.h"

namespace {

const std::string kFixtures = VESNA_SOURCE_DIR "/tests/fixtures/opl2-reference/";

// The samples of a gzip-compressed WAV file.
std::vector<std::int16_t> ReadRecording(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) return {};
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  gzclose(in);
  return wav_test::WavSamples(bytes);
}

struct Case {
  const char* name;
  std::size_t identical;  // samples identical at least
  int difference;         // largest difference at most
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Reference : public testing::TestWithParam<Case> {};

TEST_P(Reference, MatchesTheRecording) {
  const Case& c = GetParam();
  const vgm_test::VgmFile stream = vgm_test::ReadVgm(kFixtures + c.name + ".vgm");
  ASSERT_EQ(stream.error, "");
  const std::vector<std::int16_t> expected = ReadRecording(kFixtures + c.name + ".wav.gz");
  const std::vector<std::int16_t> ours = vgm_test::RenderVgm(stream);
  ASSERT_EQ(ours.size(), expected.size());
  std::size_t identical = 0;
  int largest = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    identical += ours[i] == expected[i];
    largest = std::max(largest, std::abs(ours[i] - expected[i]));
  }
  RecordProperty("identical", static_cast<int>(identical));
  RecordProperty("samples", static_cast<int>(ours.size()));
  RecordProperty("largest_difference", largest);
  std::printf("%s: %zu of %zu identical (%.2f %%), largest difference %d\n", c.name, identical,
              ours.size(),
              100.0 * static_cast<double>(identical) / static_cast<double>(ours.size()), largest);
  EXPECT_GE(identical, c.identical);
  EXPECT_LE(largest, c.difference);
}

// Identity reached: every sample of every case. Never lower these.
constexpr Case kCases[] = {
    {"waveforms", 159203, 0},       {"fm_depth", 191022, 0},        {"feedback", 191022, 0},
    {"multiple", 135340, 0},        {"attack", 546988, 0},          {"decay", 576818, 0},
    {"sustain_level", 214885, 0},   {"release", 539531, 0},         {"key_scale_rate", 318295, 0},
    {"key_scale_level", 191022, 0}, {"total_level", 127385, 0},     {"vibrato_tremolo", 328238, 0},
    {"retrigger", 164273, 0},       {"frequency_sweep", 101398, 0}, {"nine_voices", 89601, 0},
    {"extremes", 49840, 0},         {"attack_restart", 23688, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, Reference, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
