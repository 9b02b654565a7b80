// The tunnel: the texture mapped through the polar table into a rotating, wavering tunnel at
// half horizontal resolution, shown with a motion-blur blend against the previous frame.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "scenes/tunnel_tables.h"

namespace scenes {

inline constexpr int kTunnelFrames = 768;
// Bytes, read as -48..48 in two's complement; indices into it wrap modulo 256.
using Wobbles = std::array<std::uint8_t, 256>;

struct Tunnel {
  // Byte offsets into SineTable (two bytes an entry), kept within 0-511 and even.
  std::uint16_t TunnelPhase1 = 6;
  std::uint16_t TunnelPhase2 = 64;
  // Bytes that wrap on purpose.
  std::uint8_t TunnelRotation = 4;
  std::uint8_t TunnelWave = 10;
  Sines SineTable{};
  Wobbles WobbleTable{};
  Random random;
};

// Advances the two phases and derives this frame's distortion bytes from SineTable.
void BuildWobbleTable(Tunnel& state);
// Advances rotation and wave, then maps the texture through the polar table into `frame`. With
// kHalfTurn (which `polar` must have) each pixel pair in the upper half also gives its partner.
void RenderTunnel(Tunnel& state, const platform::Plane& polar, const platform::Plane& texture,
                  platform::Plane& frame, PolarSymmetry symmetry = PolarSymmetry::kNone);
// Averages the raw frame with the previous blended one; the result goes to screen and previous.
void BlendTunnel(const platform::Plane& frame, platform::Plane& previous, platform::Plane& screen);

void TunnelScene(platform::Platform& p, Tunnel& state);

}  // namespace scenes
