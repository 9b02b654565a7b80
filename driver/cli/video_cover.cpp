#include "driver/cli/video_cover.h"

#include <algorithm>

#include "greeting/picture.h"
#include "platform/platform.h"

namespace driver {
namespace {

// The BMP's palette follows its 54-byte headers; its rows, bottom-up, its 1,024-byte palette.
constexpr std::size_t kPaletteOffset = 54;
constexpr std::size_t kPixelOffset = kPaletteOffset + 1024;

}  // namespace

pc::VideoCover VideoCover(std::span<const std::uint8_t> bmp) {
  pc::VideoCover cover;
  if (bmp.size() != greeting::kPictureBytes) return cover;
  platform::ConvertBmpPalette(bmp.data() + kPaletteOffset, cover.dac);
  cover.screen.resize(pc::kScreenBytes);
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const std::uint8_t* row =
        bmp.data() + kPixelOffset + (pc::kScreenHeight - 1 - y) * pc::kScreenWidth;
    std::copy_n(row, pc::kScreenWidth, cover.screen.begin() + y * pc::kScreenWidth);
  }
  return cover;
}

}  // namespace driver
