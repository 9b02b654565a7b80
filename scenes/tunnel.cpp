#include "scenes/tunnel.h"

#include <array>
#include <cstring>

namespace scenes {
namespace {

using platform::kPixels;
using platform::Plane;

using platform::kEscapeScanCode;
constexpr std::uint16_t kPhaseMask = 511;
constexpr std::uint16_t kPhase1Step = 6;
constexpr std::uint16_t kPhase2Step = 4;
constexpr std::uint8_t kRotationStep = 4;
constexpr std::uint8_t kBlendLift = 2;

}  // namespace

void BuildWobbleTable(Tunnel& state) {
  state.TunnelPhase1 = (state.TunnelPhase1 + kPhase1Step) & kPhaseMask;
  state.TunnelPhase2 = (state.TunnelPhase2 + kPhase2Step) & kPhaseMask;
  const int i1 = state.TunnelPhase1 / 2;
  const int i2 = state.TunnelPhase2 / 2;
  for (int k = 0; k < 256; ++k) {
    const int sum = state.SineTable[(i1 - k) & 255] + state.SineTable[(i2 + 2 * k) & 255];
    state.WobbleTable[k] = static_cast<std::uint8_t>(sum);
  }
}

namespace {

// Per angle, this frame's texture row and the ripple added to the distance to give the column.
struct AngleTable {
  std::array<const std::uint8_t*, 256> row;
  std::array<std::uint8_t, 256> ripple;
};

// Texture rows follow the angle (twisted by the wobble), columns the distance (rippled by it).
AngleTable MakeAngleTable(const Tunnel& state, const Plane& texture) {
  const Wobbles& wobble = state.WobbleTable;
  AngleTable table;
  for (int angle = 0; angle < 256; ++angle) {
    const auto t = static_cast<std::uint8_t>(angle + state.TunnelRotation);
    const std::uint8_t w = wobble[t];
    const auto row = static_cast<std::uint8_t>(t + wobble[w]);
    table.row[angle] = &texture[static_cast<std::size_t>(row) << 8];
    table.ripple[angle] = wobble[static_cast<std::uint8_t>(w - state.TunnelWave)];
  }
  return table;
}

std::uint8_t Texel(const AngleTable& table, const Plane& polar, int e) {
  const std::uint8_t distance = polar[2 * e];
  const std::uint8_t angle = polar[2 * e + 1];
  return table.row[angle][static_cast<std::uint8_t>(distance + table.ripple[angle])];
}

// Entries e to e + 3 as the frame holds them: two equal bytes a pair, in little-endian order.
std::uint64_t FourPairs(const AngleTable& table, const Plane& polar, int e) {
  std::uint64_t texels = 0;
  for (int k = 0; k < 4; ++k) texels |= std::uint64_t{Texel(table, polar, e + k)} << (16 * k);
  return texels * 0x0101;
}

// The four pairs the other way round. (Written out: a 386 has no byte-swap instruction.)
std::uint64_t ReversePairs(std::uint64_t pairs) {
  constexpr std::uint64_t kEvenPairs = 0x0000FFFF0000FFFF;
  const std::uint64_t halves = pairs >> 32 | pairs << 32;
  return (halves >> 16 & kEvenPairs) | (halves & kEvenPairs) << 16;
}

// Entries first to end - 1, a multiple of four.
void RenderEntries(const AngleTable& table, const Plane& polar, Plane& frame, int first, int end) {
  for (int e = first; e < end; e += 4) {
    const std::uint64_t pairs = FourPairs(table, polar, e);
    std::memcpy(&frame[2 * e], &pairs, 8);
  }
}

// The partner of column c is column 160 - c of the partner row; column 0 has none, so the first
// four pairs give only three partners.
void RenderRowAndPartner(const AngleTable& table, const Plane& polar, Plane& frame, int row) {
  const int first = row * kPolarRowEntries;
  for (int e = first; e < first + kPolarRowEntries; e += 4) {
    const std::uint64_t pairs = FourPairs(table, polar, e);
    std::memcpy(&frame[2 * e], &pairs, 8);
    const std::uint64_t reversed = ReversePairs(pairs);
    std::memcpy(&frame[2 * (kHalfTurnSum - e - 3)], &reversed, e == first ? 6 : 8);
  }
}

// Rows 1-99 give rows 199-101 but for their first column; row 0 has no partner and row 100 is
// its own.
void RenderHalfTurn(const AngleTable& table, const Plane& polar, Plane& frame) {
  constexpr int kMiddleRow = kPolarRows / 2;
  RenderEntries(table, polar, frame, 0, kPolarRowEntries);
  for (int row = 1; row < kMiddleRow; ++row) RenderRowAndPartner(table, polar, frame, row);
  const int middle = kMiddleRow * kPolarRowEntries;
  RenderEntries(table, polar, frame, middle, middle + kPolarRowEntries);
  for (int row = kMiddleRow + 1; row < kPolarRows; ++row) {
    const int e = row * kPolarRowEntries;
    const std::uint8_t texel = Texel(table, polar, e);
    frame[2 * e] = texel;
    frame[2 * e + 1] = texel;
  }
}

}  // namespace

// All but the distance depends on the angle alone, so each frame first makes a table by angle;
// the loop then costs per pixel pair two table reads, one texel and a quarter of a store.
void RenderTunnel(Tunnel& state, const Plane& polar, const Plane& texture, Plane& frame,
                  PolarSymmetry symmetry) {
  state.TunnelRotation += kRotationStep;
  state.TunnelWave += 1;
  const AngleTable table = MakeAngleTable(state, texture);
  if (symmetry == PolarSymmetry::kHalfTurn) {
    RenderHalfTurn(table, polar, frame);
  } else {
    RenderEntries(table, polar, frame, 0, kPolarEntries);
  }
}

// Only the even byte of each pair is read: both bytes of a pair always hold the same value.
void BlendTunnel(const Plane& frame, Plane& previous, Plane& screen) {
  for (int o = 0; o < kPixels; o += 2) {
    const auto s = static_cast<std::uint8_t>(((frame[o] + previous[o]) >> 1) + kBlendLift);
    screen[o] = s;
    screen[o + 1] = s;
    previous[o] = s;
    previous[o + 1] = s;
  }
}

void TunnelScene(platform::Platform& p, Tunnel& state) {
  BuildPolarTable(p.PlaneB);
  platform::SpendCpuTime(p, kPolarTableCycles);
  const PolarSymmetry symmetry = FindPolarSymmetry(p.PlaneB);
  GenerateTexture(p.PlaneA, state.random);
  BuildSineTable(state.SineTable);
  for (int frame = 0; frame < kTunnelFrames; ++frame) {
    const std::uint8_t scan_code = platform::WaitRetrace(p);
    BuildWobbleTable(state);
    RenderTunnel(state, p.PlaneB, p.PlaneA, p.PlaneC, symmetry);
    BlendTunnel(p.PlaneC, p.PlaneD, p.Screen());
    if (scan_code == kEscapeScanCode) return;
  }
}

}  // namespace scenes
