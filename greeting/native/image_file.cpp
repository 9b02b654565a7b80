#include "greeting/native/image_file.h"

#include <algorithm>
#include <array>

#include "greeting/native/decoders.h"
#include "greeting/picture_file.h"

namespace greeting {
namespace {

bool StartsWith(std::span<const std::uint8_t> file, std::span<const std::uint8_t> magic) {
  return file.size() >= magic.size() && std::equal(magic.begin(), magic.end(), file.begin());
}

// Into the BMP, or with `make` false only decoded.
bool Decode(std::span<const std::uint8_t> file, const PictureOptions& options,
            std::vector<std::uint8_t>& bmp, std::string& problem, bool make) {
  static constexpr std::array<std::uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr std::array<std::uint8_t, 3> kJpeg = {0xFF, 0xD8, 0xFF};
  static constexpr std::array<std::uint8_t, 2> kBmp = {'B', 'M'};
  if (StartsWith(file, kPng)) return DecodePng(file, options, bmp, problem, make);
  if (StartsWith(file, kJpeg)) return DecodeJpeg(file, options, bmp, problem, make);
  if (StartsWith(file, kBmp)) return DecodeBmp(file, options, bmp, problem, make);
  problem = PictureFileProblem(file);
  return false;
}

}  // namespace

bool PictureFromImageFile(std::span<const std::uint8_t> file, const PictureOptions& options,
                          std::vector<std::uint8_t>& bmp, std::string& problem) {
  return Decode(file, options, bmp, problem, true);
}

bool ImageFileDecodes(std::span<const std::uint8_t> file, std::string& problem) {
  std::vector<std::uint8_t> unmade;
  return Decode(file, {}, unmade, problem, false);
}

}  // namespace greeting
