// A frame as a display shows it: each of the DAC's 256 colours as one 32-bit pixel, its 6-bit
// components scaled to 8 and placed where the display wants them, and the visible screen in
// those pixels. The window, the page and the maker's preview all draw through here.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/vga.h"

namespace pc {

// Where a pixel's red, green and blue bytes sit; the byte left over is opaque alpha.
struct PixelLayout {
  int red_shift;
  int green_shift;
  int blue_shift;
};
// One ARGB word (SDL's ARGB8888).
inline constexpr PixelLayout kArgb = {16, 8, 0};
// R, G, B, A in memory on a little-endian machine (a canvas's ImageData, WebAssembly's memory).
inline constexpr PixelLayout kRgbaBytes = {0, 8, 16};

using Colours = std::array<std::uint32_t, 256>;

Colours DacColours(std::span<const std::uint8_t, 768> dac, PixelLayout layout);

// The kScreenBytes visible bytes of `screen` as pixels; a text screen (not `graphics`) shows
// black.
void FramePixels(std::span<const std::uint8_t> screen, const Colours& colours, bool graphics,
                 std::span<std::uint32_t, kScreenBytes> pixels);

}  // namespace pc
