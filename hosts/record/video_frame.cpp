#include "hosts/record/video_frame.h"

#include <cmath>
#include <cstring>

namespace pc {
namespace {

// The BT.709 weights of R, G and B in the luma.
constexpr double kRed = 0.2126;
constexpr double kBlue = 0.0722;
constexpr double kGreen = 1 - kRed - kBlue;

struct Yuv {
  int y;   // 16-235
  int cb;  // 16-240, times 4: four of them are averaged before rounding
  int cr;
};

// One entry's colour at limited range. The screen's 8-bit values are taken as the video's
// gamma-encoded components, as every player shows RGB.
Yuv ToYuv(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8) {
  const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
  const double luma = kRed * r + kGreen * g + kBlue * b;
  const double cb = (b - luma) / (2 * (1 - kBlue));
  const double cr = (r - luma) / (2 * (1 - kRed));
  return {static_cast<int>(std::lround(16 + 219 * luma)),
          static_cast<int>(std::lround(4 * (128 + 224 * cb))),
          static_cast<int>(std::lround(4 * (128 + 224 * cr)))};
}

// Each output index picks the source pixel under its centre.
std::vector<int> NearestSources(int size, int source_size) {
  std::vector<int> sources(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) sources[i] = (2 * i + 1) * source_size / (2 * size);
  return sources;
}

}  // namespace

VideoFrameMaker::VideoFrameMaker(int width, int height)
    : width_(width),
      height_(height),
      source_x_(NearestSources(width, kScreenWidth)),
      source_y_(NearestSources(height, kScreenHeight)),
      frame_(static_cast<std::size_t>(width) * height * 3 / 2) {}

std::span<const std::uint8_t> VideoFrameMaker::Make(
    std::span<const std::uint8_t, kScreenBytes> screen, const std::array<std::uint8_t, 768>& dac) {
  std::array<Yuv, 256> colours;
  for (int i = 0; i < 256; ++i)
    colours[i] = ToYuv(Scale6To8(dac[i * 3]), Scale6To8(dac[i * 3 + 1]), Scale6To8(dac[i * 3 + 2]));
  // A row that shows the same screen row as the one above (most of them: every pixel is a
  // block several rows high) is a copy of it.
  std::uint8_t* y_plane = frame_.data();
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* out = y_plane + static_cast<std::size_t>(y) * width_;
    if (y > 0 && source_y_[y] == source_y_[y - 1]) {
      std::memcpy(out, out - width_, static_cast<std::size_t>(width_));
      continue;
    }
    const std::uint8_t* row = screen.data() + source_y_[y] * kScreenWidth;
    for (int x = 0; x < width_; ++x)
      out[x] = static_cast<std::uint8_t>(colours[row[source_x_[x]]].y);
  }
  // Each chroma sample is the mean of the 2x2 pixels it covers, rounded.
  const int chroma_width = width_ / 2;
  std::uint8_t* cb_plane = y_plane + static_cast<std::size_t>(width_) * height_;
  std::uint8_t* cr_plane = cb_plane + static_cast<std::size_t>(chroma_width) * (height_ / 2);
  for (int cy = 0; cy < height_ / 2; ++cy) {
    const std::size_t at = static_cast<std::size_t>(cy) * chroma_width;
    if (cy > 0 && source_y_[2 * cy] == source_y_[2 * cy - 2] &&
        source_y_[2 * cy + 1] == source_y_[2 * cy - 1]) {
      std::memcpy(cb_plane + at, cb_plane + at - chroma_width,
                  static_cast<std::size_t>(chroma_width));
      std::memcpy(cr_plane + at, cr_plane + at - chroma_width,
                  static_cast<std::size_t>(chroma_width));
      continue;
    }
    const std::uint8_t* top = screen.data() + source_y_[2 * cy] * kScreenWidth;
    const std::uint8_t* bottom = screen.data() + source_y_[2 * cy + 1] * kScreenWidth;
    for (int cx = 0; cx < chroma_width; ++cx) {
      const int left = source_x_[2 * cx], right = source_x_[2 * cx + 1];
      const Yuv* four[] = {&colours[top[left]], &colours[top[right]], &colours[bottom[left]],
                           &colours[bottom[right]]};
      int cb = 0, cr = 0;
      for (const Yuv* c : four) {
        cb += c->cb;
        cr += c->cr;
      }
      cb_plane[at + cx] = static_cast<std::uint8_t>((cb + 8) / 16);
      cr_plane[at + cx] = static_cast<std::uint8_t>((cr + 8) / 16);
    }
  }
  return frame_;
}

}  // namespace pc
