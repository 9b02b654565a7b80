/*
 * Turns the DAC into a table of ready pixels once per frame, so that drawing is one lookup per
 * screen byte.
 */
#include "hosts/frame_pixels.h"

#include <algorithm>

namespace pc {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

}  // namespace

Colours DacColours(std::span<const std::uint8_t, 768> dac, PixelLayout layout) {
  Colours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = kOpaque | static_cast<std::uint32_t>(Scale6To8(dac[i * 3])) << layout.red_shift |
                 static_cast<std::uint32_t>(Scale6To8(dac[i * 3 + 1])) << layout.green_shift |
                 static_cast<std::uint32_t>(Scale6To8(dac[i * 3 + 2])) << layout.blue_shift;
  }
  return colours;
}

void FramePixels(std::span<const std::uint8_t> screen, const Colours& colours, bool graphics,
                 std::span<std::uint32_t, kScreenBytes> pixels) {
  if (!graphics) {
    // Opaque black, since a zero pixel would have zero alpha.
    std::fill(pixels.begin(), pixels.end(), kOpaque);
    return;
  }
  // `screen` must hold at least kScreenBytes; a byte can't index past the 256 colours.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = colours[screen[i]];
}

}  // namespace pc
