// The burning logo: the logo is stamped at a position swung by two spring oscillators into a
// feedback image that is magnified, blurred and darkened every frame, so it burns and streams
// towards the viewer in the flame colours of palette entries 0-63.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace scenes {

inline constexpr int kBurningLogoFrames = 512;

// Positions and velocities are 16-bit words: additions wrap, comparisons are unsigned.
struct BurningLogo {
  std::uint16_t Osc1Position = 0;
  std::uint16_t Osc1Velocity = 0;
  std::uint16_t Osc2Position = 0;
  std::uint16_t Osc2Velocity = 0;
};

// Logo pixels (254) become 15, background stays 0.
void PrepareLogo(platform::Plane& logo);
// Palette entries 0-31 black to red, 32-63 red to white, written straight to the DAC.
void SetFireRamp(platform::Platform& p);
void UpdateOscillators(BurningLogo& state);
// Adds the logo window chosen by the oscillators' high bytes into the feedback image.
void StampLogo(const platform::Plane& logo, platform::Plane& frame, const BurningLogo& state);
// Magnifies the feedback image by 256/240 about a point just above and right of the centre.
void ZoomFeedback(const platform::Plane& frame, platform::Plane& zoomed);
// Four-neighbour average minus 2, in place in `zoomed` and copied into `frame`; row 0 untouched.
// (On a 386 with `frame` the plane after `zoomed` the values go to `frame` alone after row 1.)
void BlurAndDecay(platform::Plane& zoomed, platform::Plane& frame);

void BurningLogoScene(platform::Platform& p, BurningLogo& state);

}  // namespace scenes
