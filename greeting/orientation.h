// A photo as its camera stored it, handed to a PictureMaker as the camera meant it to stand:
// the EXIF orientations 1-8 (1 upright). Each stored row is a row of the upright photo, or, for
// a photo taken on its side, one of its columns, so nothing needs to be held whole. The
// program's JPEG reader and the page (which learns the orientation from the browser) share it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "greeting/picture.h"

namespace greeting {

class OrientedPhoto {
 public:
  // The stored size; an orientation outside 1-8 counts as 1. The upright size must pass
  // CheckPictureSize. `make` as the PictureMaker's.
  OrientedPhoto(int stored_width, int stored_height, int orientation, PictureOptions options,
                bool make = true);

  // Whether stored row y is used at all.
  bool Wants(int y) const;
  // Stored row y, top row 0: R, G, B (channels 3) or R, G, B, A (channels 4).
  void AddStoredRow(int y, std::span<const std::uint8_t> pixels, int channels);
  std::vector<std::uint8_t> Finish() { return maker_.Finish(); }

 private:
  // Where stored row y goes: the upright row or column, and whether it runs backwards.
  int Line(int y) const;

  int width_, height_;
  bool flip_x_, flip_y_, transpose_;
  PictureMaker maker_;
  std::vector<std::uint8_t> mirrored_;
};

}  // namespace greeting
