// WavWriter: the file read back by an independent parser, by soxi, and its failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "hosts/record/wav_writer.h"
#include "tests/recording/file_bytes.h"

namespace {

using namespace recording_test;
using pc::WavWriter;

std::vector<std::int16_t> Ramp(std::size_t n) {
  std::vector<std::int16_t> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<std::int16_t>(i * 7919 - 32768);
  return x;
}

// The samples of a mono 16-bit PCM WAV at 49,716 Hz, checked field by field.
std::vector<std::int16_t> ParseWav(const std::vector<std::uint8_t>& b) {
  EXPECT_EQ(Tag(b, 0), "RIFF");
  EXPECT_EQ(Le32(b, 4), b.size() - 8);
  EXPECT_EQ(Tag(b, 8), "WAVE");
  EXPECT_EQ(Tag(b, 12), "fmt ");
  EXPECT_EQ(Le32(b, 16), 16u);
  EXPECT_EQ(Le16(b, 20), 1u) << "PCM";
  EXPECT_EQ(Le16(b, 22), 1u) << "mono";
  EXPECT_EQ(Le32(b, 24), 49'716u);
  EXPECT_EQ(Le32(b, 28), 49'716u * 2);
  EXPECT_EQ(Le16(b, 32), 2u);
  EXPECT_EQ(Le16(b, 34), 16u);
  EXPECT_EQ(Tag(b, 36), "data");
  const std::uint32_t size = Le32(b, 40);
  EXPECT_EQ(size, b.size() - 44);
  std::vector<std::int16_t> samples;
  for (std::size_t i = 44; i + 1 < b.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(Le16(b, i)));
  return samples;
}

TEST(WavWriter, ReadsBackSampleForSample) {
  const std::string path = TempPath("a.wav");
  const auto samples = Ramp(100'003);
  WavWriter wav;
  std::string error;
  ASSERT_TRUE(wav.Open(path, error)) << error;
  for (std::size_t at = 0; at < samples.size(); at += 10'000) {
    ASSERT_TRUE(wav.Write(samples.data() + at, std::min<std::size_t>(10'000, samples.size() - at)));
  }
  EXPECT_GE(std::filesystem::file_size(path), 150'000u) << "streamed, not held until Close";
  ASSERT_TRUE(wav.Close(error)) << error;
  EXPECT_EQ(ParseWav(ReadBytes(path)), samples);
}

TEST(WavWriter, EmptyFileIsValid) {
  const std::string path = TempPath("empty.wav");
  WavWriter wav;
  std::string error;
  ASSERT_TRUE(wav.Open(path, error)) << error;
  ASSERT_TRUE(wav.Close(error)) << error;
  EXPECT_TRUE(ParseWav(ReadBytes(path)).empty());
}

std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

TEST(WavWriter, SoxiAgrees) {
  if (std::system("command -v soxi >/dev/null 2>&1") != 0) GTEST_SKIP() << "soxi not installed";
  const std::string path = TempPath("soxi.wav");
  const auto samples = Ramp(12'345);
  WavWriter wav;
  std::string error;
  ASSERT_TRUE(wav.Open(path, error) && wav.Write(samples.data(), samples.size()) &&
              wav.Close(error));
  EXPECT_EQ(Output("soxi -r '" + path + "'"), "49716\n");
  EXPECT_EQ(Output("soxi -c '" + path + "'"), "1\n");
  EXPECT_EQ(Output("soxi -b '" + path + "'"), "16\n");
  EXPECT_EQ(Output("soxi -s '" + path + "'"), "12345\n");
}

TEST(WavWriter, UnwritablePathFailsAtOpen) {
  WavWriter wav;
  std::string error;
  EXPECT_FALSE(wav.Open("/nonexistent-dir/x.wav", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(WavWriter, FullDiskFails) {
  WavWriter wav;
  std::string error;
  ASSERT_TRUE(wav.Open("/dev/full", error)) << error;
  const auto samples = Ramp(50'000);
  const bool written = wav.Write(samples.data(), samples.size());
  EXPECT_FALSE(written) << "100 kB cannot all sit in a buffer";
  EXPECT_NE(wav.error().find("No space left on device"), std::string::npos) << wav.error();
  EXPECT_FALSE(wav.Close(error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
}

TEST(WavWriter, FullDiskFailsAtCloseWhenAllWasBuffered) {
  WavWriter wav;
  std::string error;
  ASSERT_TRUE(wav.Open("/dev/full", error)) << error;
  const std::int16_t one = 1;
  EXPECT_TRUE(wav.Write(&one, 1));
  EXPECT_FALSE(wav.Close(error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
}

// The limit is met inside a block: the samples up to it are kept, the header is whole, and the
// line says where it stopped.
TEST(WavWriter, StopsAtItsLimitWithAValidHeader) {
  const std::string path = TempPath("limit.wav");
  const auto samples = Ramp(600);
  WavWriter wav(1001);  // 500 samples
  std::string error;
  ASSERT_TRUE(wav.Open(path, error)) << error;
  ASSERT_TRUE(wav.Write(samples.data(), 300));
  EXPECT_FALSE(wav.Write(samples.data() + 300, 300));
  EXPECT_FALSE(wav.Write(samples.data(), 1)) << "nothing more after the limit";
  EXPECT_FALSE(wav.Close(error));
  EXPECT_EQ(error, path +
                       ": stopped at 0:00:00.0, the most a WAV file holds; the file is "
                       "complete up to there");
  EXPECT_EQ(ParseWav(ReadBytes(path)),
            std::vector<std::int16_t>(samples.begin(), samples.begin() + 500));
}

// A disk that fills part way through: the header still describes the whole samples on disk.
TEST(WavWriter, FullDiskLeavesAValidHeader) {
  const std::string path = TempPath("full.wav");
  const auto samples = Ramp(100'000);
  WavWriter wav;
  std::string error;
  {
    const FullDiskAt full(100'001);
    ASSERT_TRUE(wav.Open(path, error)) << error;
    EXPECT_FALSE(wav.Write(samples.data(), samples.size()));
    EXPECT_FALSE(wav.Close(error));
  }
  EXPECT_NE(error.find("File too large; the file is complete up to 0:00:01.0"), std::string::npos)
      << error;
  const std::vector<std::int16_t> kept = ParseWav(ReadBytes(path));
  EXPECT_EQ(kept.size(), (100'001u - 44) / 2);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), samples.begin()));
}

}  // namespace
