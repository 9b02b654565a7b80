// Frames handed to the folder writer come out as whole PNG files of their own pixels and
// palette, however the workers share them out; a frame that cannot be written is named.
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hosts/record/png_frames.h"
#include "pc/vga.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> rows;  // each row's filter byte, then its pixels
};

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

Decoded Decode(const std::vector<std::uint8_t>& file) {
  Decoded d;
  std::vector<std::uint8_t> packed;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t n = Be32(file, at);
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    const auto body = file.begin() + at + 8;
    if (type == "PLTE") d.palette.assign(body, body + n);
    if (type == "IDAT") packed.insert(packed.end(), body, body + n);
    at += 12 + n;
  }
  d.rows.resize((pc::kScreenWidth + 1) * pc::kScreenHeight);
  uLongf size = d.rows.size();
  if (uncompress(d.rows.data(), &size, packed.data(), packed.size()) != Z_OK) d.rows.clear();
  return d;
}

// Frame k: a pattern of its own and a palette of its own.
void MakeFrame(int k, pc::FrameBuffer& pixels, std::array<std::uint8_t, 768>& dac) {
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>((i * (k + 1) >> 6) + k);
  for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<std::uint8_t>((i + k) % 64);
}

class PngFramesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vesna-png-frames-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Name(int k) const { return (dir_ / (std::to_string(k) + ".png")).string(); }

  fs::path dir_;
};

TEST_F(PngFramesTest, EveryFrameIsItsOwnFile) {
  constexpr int kFrames = 40;
  auto frames = std::make_unique<pc::PngFrames>();
  auto pixels = std::make_unique<pc::FrameBuffer>();
  std::array<std::uint8_t, 768> dac{};
  std::string error;
  for (int k = 0; k < kFrames; ++k) {
    MakeFrame(k, *pixels, dac);
    ASSERT_TRUE(frames->Add(Name(k), *pixels, dac, error)) << error;
  }
  EXPECT_TRUE(frames->Finish(error)) << error;
  for (int k = 0; k < kFrames; ++k) {
    MakeFrame(k, *pixels, dac);
    const Decoded d = Decode(test_support::ReadBytes(Name(k)));
    ASSERT_EQ(d.rows.size(), static_cast<std::size_t>((pc::kScreenWidth + 1) * pc::kScreenHeight))
        << "frame " << k;
    for (int y = 0; y < pc::kScreenHeight; ++y) {
      const auto row = d.rows.begin() + y * (pc::kScreenWidth + 1);
      ASSERT_EQ(row[0], 0);
      ASSERT_TRUE(
          std::equal(row + 1, row + 1 + pc::kScreenWidth, pixels->begin() + y * pc::kScreenWidth))
          << "frame " << k << ", row " << y;
    }
    ASSERT_EQ(d.palette.size(), 768u);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(d.palette[i], pc::Scale6To8(dac[i])) << "frame " << k;
  }
}

// The first frame is written before Add returns; a later one that fails is named by Add or by
// Finish, and the frames after it are still written.
TEST_F(PngFramesTest, AFrameThatCannotBeWrittenIsNamed) {
  auto frames = std::make_unique<pc::PngFrames>();
  auto pixels = std::make_unique<pc::FrameBuffer>();
  std::array<std::uint8_t, 768> dac{};
  std::string error;
  ASSERT_TRUE(frames->Add(Name(0), *pixels, dac, error)) << error;
  EXPECT_TRUE(fs::exists(Name(0)));
  const std::string missing = (dir_ / "missing" / "1.png").string();
  std::vector<std::string> errors;
  if (!frames->Add(missing, *pixels, dac, error)) errors.push_back(error);
  for (int k = 2; k < 10; ++k)
    if (!frames->Add(Name(k), *pixels, dac, error)) errors.push_back(error);
  if (!frames->Finish(error)) errors.push_back(error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(missing + ": ", 0), 0u) << errors[0];
  for (int k = 2; k < 10; ++k) EXPECT_TRUE(fs::exists(Name(k))) << k;
}

}  // namespace
