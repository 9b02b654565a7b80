#include "greeting/picture_contrast.h"

#include <algorithm>
#include <array>
#include <vector>

#include "greeting/picture.h"

namespace greeting {
namespace {

constexpr double kTopLevel = 63;
constexpr int kSteps = 16;  // table entries per DAC level
constexpr int kEntries = 63 * kSteps + 1;
constexpr double kWeights[3] = {0.2126, 0.7152, 0.0722};  // of linear R, G, B in luminance
// The brightest luminance white text still has 3:1 on.
constexpr double kTextLuminance = 1.05 / kLeastTextContrast - 0.05;
// The curve brings this share of the pixels to kAim or below; kAim keeps a margin under
// kTextLuminance for the colour reduction and the dither that follow.
constexpr double kShare = 0.96;
constexpr double kAim = 0.28;
constexpr double kKnee = kAim / 3;  // darker than this is left alone

// y to the power 2.4 for y in (0, 1], as y^2 times the fifth root of y^2 found by Newton's
// steps: plain arithmetic, so every build gets the same bits (a library's pow may not).
double Power24(double y) {
  const double square = y * y;
  double root = 1;
  for (int i = 0; i < 40; ++i) root = (4 * root + square / (root * root * root * root)) / 5;
  return square * root;
}

// The sRGB transfer: an encoded component, 0 to 1, to linear light.
double Decode(double v) {
  return v <= 0.04045 ? v / 12.92 : Power24((v + 0.055) / 1.055);
}

// Linear light at every 1/16 of a DAC level.
const std::array<double, kEntries>& LinearTable() {
  static const std::array<double, kEntries> table = [] {
    std::array<double, kEntries> t{};
    for (int i = 0; i < kEntries; ++i) t[i] = Decode(i / (kTopLevel * kSteps));
    return t;
  }();
  return table;
}

double Linear(double level) {
  const auto& table = LinearTable();
  const double at = std::clamp(level, 0.0, kTopLevel) * kSteps;
  const int i = std::min(static_cast<int>(at), kEntries - 2);
  return table[i] + (table[i + 1] - table[i]) * (at - i);
}

// The DAC level of a linear light, the inverse of Linear.
double Level(double light) {
  const auto& table = LinearTable();
  const auto above = std::upper_bound(table.begin() + 1, table.end() - 1, light);
  const auto i = static_cast<int>(above - table.begin()) - 1;
  const double fraction = (light - table[i]) / (table[i + 1] - table[i]);
  return (i + std::clamp(fraction, 0.0, 1.0)) / kSteps;
}

double Luminance(const Colour& c) {
  return kWeights[0] * Linear(c[0]) + kWeights[1] * Linear(c[1]) + kWeights[2] * Linear(c[2]);
}

}  // namespace

double LowContrastShare(std::span<const std::uint8_t> bmp) {
  constexpr std::size_t kPalette = 54, kPixels = 1078, kCount = 64'000;
  if (bmp.size() != kPixels + kCount) return 1;
  std::array<bool, 256> low{};
  for (std::size_t i = 0; i < low.size(); ++i) {
    const std::uint8_t* entry = &bmp[kPalette + 4 * i];
    const Colour c = {double(entry[2] >> 2), double(entry[1] >> 2), double(entry[0] >> 2)};
    low[i] = Luminance(c) > kTextLuminance;
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < kCount; ++i) count += low[bmp[kPixels + i]] ? 1 : 0;
  return static_cast<double>(count) / kCount;
}

void ToneForText(std::span<Colour> colours) {
  if (colours.empty()) return;
  std::vector<double> luminance(colours.size());
  std::transform(colours.begin(), colours.end(), luminance.begin(), Luminance);
  std::vector<double> sorted = luminance;
  const auto nth = sorted.begin() + static_cast<std::ptrdiff_t>(kShare * (sorted.size() - 1));
  std::nth_element(sorted.begin(), nth, sorted.end());
  const double bright = *nth;
  if (bright <= kAim) return;
  // k + (L - k) / (1 + a (L - k)): slope 1 at the knee, and `bright` lands on kAim.
  const double a = ((bright - kKnee) / (kAim - kKnee) - 1) / (bright - kKnee);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const double l = luminance[i];
    if (l <= kKnee) continue;
    const double scale = (kKnee + (l - kKnee) / (1 + a * (l - kKnee))) / l;
    for (double& component : colours[i]) component = Level(Linear(component) * scale);
  }
}

}  // namespace greeting
