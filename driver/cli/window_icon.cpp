#include "driver/cli/window_icon.h"

#include <cstddef>

#include "data/builtin.h"

namespace driver {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr std::size_t kPaletteOffset = 54;  // 256 entries of B, G, R, 0
constexpr std::size_t kPixelOffset = 1078;  // rows bottom-up
// The three lilies; 150 columns by 125 rows is square on a 4:3 screen.
constexpr int kCropLeft = 85;
constexpr int kCropTop = 75;
constexpr int kCropWidth = 150;
constexpr int kCropHeight = 125;

}  // namespace

// Each icon pixel is the mean of the picture's pixels it covers.
std::vector<std::uint32_t> WindowIcon() {
  const auto bmp = data::Picture();
  if (bmp.size() < kPixelOffset + kWidth * kHeight) return {};
  std::vector<std::uint32_t> icon;
  icon.reserve(kIconSide * kIconSide);
  for (int iy = 0; iy < kIconSide; ++iy) {
    for (int ix = 0; ix < kIconSide; ++ix) {
      unsigned sum[3] = {0, 0, 0};
      unsigned count = 0;
      for (int y = kCropTop + iy * kCropHeight / kIconSide;
           y < kCropTop + (iy + 1) * kCropHeight / kIconSide; ++y) {
        for (int x = kCropLeft + ix * kCropWidth / kIconSide;
             x < kCropLeft + (ix + 1) * kCropWidth / kIconSide; ++x) {
          const std::uint8_t index = bmp[kPixelOffset + (kHeight - 1 - y) * kWidth + x];
          for (int c = 0; c < 3; ++c) sum[c] += bmp[kPaletteOffset + 4 * index + c];
          ++count;
        }
      }
      icon.push_back(0xFF000000u | (sum[2] / count) << 16 | (sum[1] / count) << 8 |
                     (sum[0] / count));
    }
  }
  return icon;
}

}  // namespace driver
