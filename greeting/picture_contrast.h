// White text over a picture: how well it stands out, by the contrast ratio of WCAG 2 (from the
// relative luminance of sRGB colours), and the tone curve that makes it stand out.
#pragma once

#include <cstdint>
#include <span>

#include "greeting/resampler.h"

namespace greeting {

// WCAG's least contrast for large text, which the greeting's 8x16 glyphs on a 4:3 screen are.
inline constexpr double kLeastTextContrast = 3.0;

// The share, 0 to 1, of the screen's pixels on which white text has less than that contrast
// in the picture `bmp` (1 when it is not of the intro's size).
double LowContrastShare(std::span<const std::uint8_t> bmp);

// Tones down the bright parts of `colours` (DAC levels) until white text has that contrast
// over nearly all of them: a shoulder on the luminance above a knee, as steep as the
// picture needs and no steeper, applied to the light's three components alike, so that every
// hue and saturation stays. A picture that is dark enough already is left as it is.
void ToneForText(std::span<Colour> colours);

}  // namespace greeting
