// One decoder per format, each from the file's bytes into the intro's BMP; with `make` false the
// file is decoded to its end and the BMP left unmade (its rows checked but not scaled, and no
// reduction to 255 colours).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "greeting/picture.h"

namespace greeting {

bool DecodePng(std::span<const std::uint8_t> file, const PictureOptions& options,
               std::vector<std::uint8_t>& bmp, std::string& problem, bool make = true);
bool DecodeJpeg(std::span<const std::uint8_t> file, const PictureOptions& options,
                std::vector<std::uint8_t>& bmp, std::string& problem, bool make = true);
bool DecodeBmp(std::span<const std::uint8_t> file, const PictureOptions& options,
               std::vector<std::uint8_t>& bmp, std::string& problem, bool make = true);

}  // namespace greeting
