#include "driver/cli/short_run.h"

#include <algorithm>

#include "greeting/picture.h"
#include "platform/platform.h"
#include "scenes/burning_logo.h"
#include "scenes/hearts.h"
#include "scenes/tunnel.h"

namespace driver {
namespace {

constexpr std::uint64_t kOpeningHold = 60;
constexpr std::size_t kPaletteOffset = 54;  // after the BMP's headers
constexpr std::uint8_t kEscapeUp = platform::kEscapeScanCode | 0x80;

// A fade from black to the picture, and back, takes one retrace per step of its largest
// component, and one more.
std::uint64_t OpeningRetraces(std::span<const std::uint8_t> picture) {
  std::uint64_t fade = 64;
  if (picture.size() == greeting::kPictureBytes) {
    platform::Palette dac;
    platform::ConvertBmpPalette(picture.data() + kPaletteOffset, dac);
    fade = *std::max_element(dac.begin(), dac.end()) + 1u;
  }
  return fade + kOpeningHold + fade;
}

}  // namespace

ShortRun PlanShortRun(std::span<const std::uint8_t> picture) {
  ShortRun plan;
  std::uint64_t at = OpeningRetraces(picture);
  for (int scene = 0; scene < 3; ++scene) {
    at += kShortSceneRetraces;
    // Let go at once, so the next scene's test does not see the same press.
    plan.keys.push_back({at, platform::kEscapeScanCode});
    plan.keys.push_back({at + 1, kEscapeUp});
  }
  plan.retraces_saved = scenes::kBurningLogoFrames + scenes::kTunnelFrames + scenes::kHeartsFrames -
                        3 * kShortSceneRetraces;
  return plan;
}

}  // namespace driver
