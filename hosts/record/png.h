// Indexed-colour PNG files of the 320x200 frame, with the DAC's palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pc {

// Writes `pixels` (width x height colour indices) with the 6-bit `dac` palette scaled to 8 bits
// as v * 255 / 63, rounded; a file of that name is replaced whole or not at all. Returns false
// and sets `error` when the file cannot be written.
bool WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     const std::array<std::uint8_t, 768>& dac, std::string& error);

}  // namespace pc
