#include "scenes/burning_logo.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "scenes/smear.h"

namespace scenes {
namespace {

using platform::kHeight;
using platform::kPixels;
using platform::kWidth;
using platform::Plane;

using platform::kEscapeScanCode;
constexpr std::uint8_t kLogoMask = 15;
constexpr int kRampHalf = 32;
constexpr std::uint8_t kFlameCeiling = 63;

// Each oscillator is pulled towards its threshold by a constant step, so it swings like a spring.
constexpr std::uint16_t kOsc1Threshold = 4096;
constexpr std::uint16_t kOsc1Pull = 48;
constexpr std::uint16_t kOsc2Threshold = 8192;
constexpr std::uint16_t kOsc2Pull = 57;

// The stamp reads 127 bitmap rows from row 32 column -16, shifted right by the first oscillator.
constexpr int kStampSource = 10224;
constexpr int kStampBytes = 40640;

// One zoom amount of 16/256: a step of 240/256 and a source window starting 10 columns and
// 6 + 64/256 rows in.
constexpr int kZoomStep = 240;
constexpr int kZoomLeft = 10;
constexpr int kZoomTop = 6;
constexpr int kZoomTopFraction = 64;
constexpr int kZoomGroup = 256 / (256 - kZoomStep);
static_assert(256 % (256 - kZoomStep) == 0 && kWidth % kZoomGroup == 0);

constexpr std::uint8_t kDecay = 2;

void Swing(std::uint16_t& position, std::uint16_t& velocity, std::uint16_t threshold,
           std::uint16_t pull) {
  position += velocity;
  if (position < threshold) {
    velocity += pull;
  } else {
    velocity -= pull;
  }
}

// In bytes, so the compiler works a vector of them at a time: a sum that wraps past 255 is held
// at 255 first, which the ceiling then clips as it would the true sum.
void AddSaturated(std::uint8_t* destination, const std::uint8_t* source, int count) {
  for (int k = 0; k < count; ++k) {
    const auto sum = static_cast<std::uint8_t>(destination[k] + source[k]);
    const std::uint8_t held = sum < destination[k] ? 255 : sum;
    destination[k] = std::min(kFlameCeiling, held);
  }
}

}  // namespace

void PrepareLogo(Plane& logo) {
  for (int o = 0; o < kPixels; ++o) logo[o] = (logo[o] >> 1) & kLogoMask;
}

// Straight to the DAC without disabling interrupts: the timer routine never touches it.
void SetFireRamp(platform::Platform& p) {
  std::array<std::uint8_t, 2 * kRampHalf * 3> ramp{};
  std::size_t k = 0;
  for (int i = 0; i < kRampHalf; ++i) {
    const auto step = static_cast<std::uint8_t>(2 * i);
    for (const std::uint8_t component : {step, std::uint8_t{0}, std::uint8_t{0}})
      ramp[k++] = component;
  }
  for (int i = 0; i < kRampHalf; ++i) {
    const auto step = static_cast<std::uint8_t>(2 * i);
    for (const std::uint8_t component : {kFlameCeiling, step, step}) ramp[k++] = component;
  }
  platform::WriteDac(p, 0, ramp);
}

void UpdateOscillators(BurningLogo& state) {
  Swing(state.Osc1Position, state.Osc1Velocity, kOsc1Threshold, kOsc1Pull);
  Swing(state.Osc2Position, state.Osc2Velocity, kOsc2Threshold, kOsc2Pull);
}

void StampLogo(const Plane& logo, Plane& frame, const BurningLogo& state) {
  const int s = state.Osc1Position >> 8;
  const int r = state.Osc2Position >> 8;
  // Plane offsets are 16-bit: a window running past the end continues at the start. The source
  // window always fits, as s is at most 255.
  const int destination = kWidth * r % 65536;
  const int before_end = std::min(kStampBytes, 65536 - destination);
  const std::uint8_t* source = logo.data() + kStampSource + s;
  AddSaturated(frame.data() + destination, source, before_end);
  AddSaturated(frame.data(), source + before_end, kStampBytes - before_end);
}

// 8.8 positions: the low byte is the 8-bit fraction, whose carry moves the source on. Along a row
// the step of 240/256 repeats one source column in every 16: each group of 16 output columns is
// 16 consecutive source columns, the next group starting 15 columns on.
void ZoomFeedback(const Plane& frame, Plane& zoomed) {
  int row_position = kZoomTop << 8 | kZoomTopFraction;
  std::uint8_t* out = zoomed.data();
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* source = frame.data() + kWidth * (row_position >> 8) + kZoomLeft;
    for (int group = 0; group < kWidth / kZoomGroup; ++group) {
      std::memcpy(out, source + group * (kZoomGroup - 1), kZoomGroup);
      out += kZoomGroup;
    }
    row_position += kZoomStep;
  }
}

// In place, so the left and upper neighbours are already this frame's values. Offsets beyond
// the image (up to 64,319) are never written and read as 0.
void BlurAndDecay(Plane& zoomed, Plane& frame) {
  SmearInPlace(zoomed.data(), kWidth, kPixels, {.decay = kDecay, .byte_sum = false}, frame.data());
}

void BurningLogoScene(platform::Platform& p, BurningLogo& state) {
  PrepareLogo(p.PlaneA);
  platform::ClearPlane(p.Screen());
  SetFireRamp(p);
  for (int frame = 0; frame < kBurningLogoFrames; ++frame) {
    UpdateOscillators(state);
    StampLogo(p.PlaneA, p.PlaneC, state);
    ZoomFeedback(p.PlaneC, p.PlaneB);
    BlurAndDecay(p.PlaneB, p.PlaneC);
    const std::uint8_t scan_code = platform::WaitRetrace(p);
    platform::ShowPlaneC(p);
    if (scan_code == kEscapeScanCode) return;
  }
}

}  // namespace scenes
