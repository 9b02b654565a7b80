#include "greeting/title.h"

#include <algorithm>

#include "greeting/title_layout.h"

namespace greeting {
namespace {

constexpr int kScreenWidth = 320, kScreenHeight = 200;
// A mode 13h pixel is shown 1.2 times as tall as it is wide: the words are squeezed by that
// much so they look upright on the screen.
constexpr double kPixelAspect = 1.2;
// Edge pixels are lit where they are at least half covered.
constexpr std::uint8_t kHalfCovered = 128;
// A layout whose drawing pokes out of its box by rounding is drawn again this much smaller.
constexpr double kShrinkStep = 0.97;
constexpr int kFitTries = 12;

bool Set(std::string_view title, std::vector<std::u32string>& lines, std::string& problem) {
  return TitleLines(title, lines, problem);
}

}  // namespace

std::string CheckTitle(std::string_view title) {
  std::vector<std::u32string> lines;
  std::string problem;
  Set(title, lines, problem);
  return problem;
}

bool TitleLogo(std::string_view title, std::vector<std::uint8_t>& logo, std::string& problem) {
  std::vector<std::u32string> lines;
  if (!Set(title, lines, problem)) return false;
  // A pixel's margin inside the box for the edges' rounding.
  const double width = kLogoRight - kLogoLeft - 1, height = kLogoBottom - kLogoTop - 1;
  const TitleLayout layout = SetToFill(lines, width, height * kPixelAspect);
  double scale = std::min(width / layout.ink.Width(), height * kPixelAspect / layout.ink.Height());
  for (int attempt = 0; attempt < kFitTries; ++attempt, scale *= kShrinkStep) {
    const double sx = scale, sy = scale / kPixelAspect;
    const double origin_x =
        (kLogoLeft + kLogoRight + 1) / 2.0 - sx * (layout.ink.left + layout.ink.right) / 2;
    const double origin_y =
        (kLogoTop + kLogoBottom + 1) / 2.0 - sy * (layout.ink.top + layout.ink.bottom) / 2;
    const auto coverage =
        DrawCoverage(layout, kScreenWidth, kScreenHeight, sx, sy, origin_x, origin_y);
    logo.assign(kLogoBytes, 0);
    bool inside = true;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x;
        if (coverage[at] < kHalfCovered) continue;
        logo[at] = kLogoLit;
        inside = inside && y >= kLogoTop && y <= kLogoBottom && x >= kLogoLeft && x <= kLogoRight;
      }
    }
    if (inside) return true;
  }
  problem = "the title does not fit the logo";
  return false;
}

}  // namespace greeting
