#include "greeting/orientation.h"

#include <algorithm>

namespace greeting {
namespace {

// The stored pixel shown at (x, y) is, after swapping x and y when `transpose`, mirrored
// across as `flip_x` and up-down as `flip_y` say.
struct Orientation {
  bool flip_x, flip_y, transpose;
};
constexpr Orientation kOrientations[9] = {
    {false, false, false}, {false, false, false}, {true, false, false},
    {true, true, false},   {false, true, false},  {false, false, true},
    {false, true, true},   {true, true, true},    {true, false, true},
};

const Orientation& Of(int orientation) {
  return kOrientations[orientation >= 1 && orientation <= 8 ? orientation : 1];
}

}  // namespace

OrientedPhoto::OrientedPhoto(int stored_width, int stored_height, int orientation,
                             PictureOptions options, bool make)
    : width_(stored_width),
      height_(stored_height),
      flip_x_(Of(orientation).flip_x),
      flip_y_(Of(orientation).flip_y),
      transpose_(Of(orientation).transpose),
      maker_(transpose_ ? stored_height : stored_width, transpose_ ? stored_width : stored_height,
             options, make) {}

int OrientedPhoto::Line(int y) const {
  return flip_y_ ? height_ - 1 - y : y;
}

bool OrientedPhoto::Wants(int y) const {
  return y >= 0 && y < height_ &&
         (transpose_ ? maker_.WantsColumn(Line(y)) : maker_.Wants(Line(y)));
}

void OrientedPhoto::AddStoredRow(int y, std::span<const std::uint8_t> pixels, int channels) {
  const std::size_t size = static_cast<std::size_t>(width_) * channels;
  if (!Wants(y) || pixels.size() < size) return;
  std::span<const std::uint8_t> line = pixels.first(size);
  if (flip_x_) {
    mirrored_.resize(size);
    for (int x = 0; x < width_; ++x)
      std::copy_n(&pixels[static_cast<std::size_t>(x) * channels], channels,
                  &mirrored_[static_cast<std::size_t>(width_ - 1 - x) * channels]);
    line = mirrored_;
  }
  if (transpose_)
    maker_.AddColumn(Line(y), line, channels);
  else
    maker_.AddRow(Line(y), line, channels);
}

}  // namespace greeting
