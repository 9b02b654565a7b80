// A person's picture file, PNG, JPEG or BMP, held in memory: decoded row by row (PNG by
// Debian's libpng, JPEG by libjpeg, BMP by our own reader) straight into a PictureMaker, so a
// large photograph never lies in memory whole. Native builds only; the browser decodes with
// its canvas and hands the pixels to the same PictureMaker.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "greeting/picture.h"

namespace greeting {

// The intro's BMP made from `file`; false with a one-line problem when the file is not a
// picture this can read, is damaged or cut short, or is too large.
bool PictureFromImageFile(std::span<const std::uint8_t> file, const PictureOptions& options,
                          std::vector<std::uint8_t>& bmp, std::string& problem);

// Whether `file` decodes as PictureFromImageFile decodes it, to its last row, without making the
// picture (the reduction to 255 colours, which costs more than the decoding): a quick check.
bool ImageFileDecodes(std::span<const std::uint8_t> file, std::string& problem);

}  // namespace greeting
