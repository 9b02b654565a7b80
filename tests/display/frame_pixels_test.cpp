// A frame's pixels in each display's layout: components scaled from 6 bits to 8 and placed
// where that display reads them, opaque; a text screen is black.
#include "hosts/frame_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(FramePixels, PlaceEachComponentWhereTheDisplayReadsIt) {
  std::array<std::uint8_t, 768> dac{};
  dac[3] = 63;  // colour 1: full red, half green (32 -> 130), no blue
  dac[4] = 32;
  std::vector<std::uint8_t> screen(pc::kScreenBytes, 0);
  screen[5] = 1;
  std::vector<std::uint32_t> pixels(pc::kScreenBytes);
  const std::span<std::uint32_t, pc::kScreenBytes> out(pixels);

  pc::FramePixels(screen, pc::DacColours(dac, pc::kArgb), true, out);
  EXPECT_EQ(pixels[5], 0xFFFF8200u);
  EXPECT_EQ(pixels[0], 0xFF000000u);

  pc::FramePixels(screen, pc::DacColours(dac, pc::kRgbaBytes), true, out);
  std::uint8_t bytes[4];
  std::memcpy(bytes, &pixels[5], 4);
  EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{255, 130, 0, 255}))
      << "R, G, B, A in memory";

  pc::FramePixels(screen, pc::DacColours(dac, pc::kArgb), false, out);
  EXPECT_EQ(pixels[5], 0xFF000000u) << "a text screen shows black";
}

}  // namespace
