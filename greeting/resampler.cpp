#include "greeting/resampler.h"

#include <algorithm>
#include <cmath>

namespace greeting {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kWeightBits = 14;
constexpr std::int32_t kWeightOne = 1 << kWeightBits;
constexpr double kFilterRadius = 2.0;

double Mitchell(double x) {
  x = std::abs(x);
  if (x < 1) return (7 * x * x * x - 12 * x * x + 16.0 / 3) / 6;
  if (x < 2) return (-7.0 / 3 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3) / 6;
  return 0;
}

struct AxisTap {
  int target;
  int source;
  std::int32_t weight;
};

// The taps of `count` target pixels covering source pixels [start, start + length) of an axis
// `size` pixels long; source positions beyond the edges take the edge pixel. Each target's
// weights add up to exactly kWeightOne.
std::vector<AxisTap> AxisTaps(int size, double start, double length, int count) {
  const double step = length / count;  // source pixels per target pixel
  const double widen = std::max(1.0, step);
  std::vector<AxisTap> taps;
  for (int t = 0; t < count; ++t) {
    const double centre = start + (t + 0.5) * step;
    const int first = static_cast<int>(std::floor(centre - kFilterRadius * widen));
    const int last = static_cast<int>(std::ceil(centre + kFilterRadius * widen));
    std::vector<double> weights;
    double total = 0;
    for (int s = first; s <= last; ++s) {
      weights.push_back(Mitchell((s + 0.5 - centre) / widen));
      total += weights.back();
    }
    const std::size_t begin = taps.size();
    std::int32_t sum = 0;
    for (int s = first; s <= last; ++s) {
      const auto w =
          static_cast<std::int32_t>(std::nearbyint(weights[s - first] / total * kWeightOne));
      if (w == 0) continue;
      const int source = std::clamp(s, 0, size - 1);
      if (taps.size() > begin && taps.back().source == source)
        taps.back().weight += w;
      else
        taps.push_back({t, source, w});
      sum += w;
    }
    auto largest =
        std::max_element(taps.begin() + begin, taps.end(),
                         [](const AxisTap& a, const AxisTap& b) { return a.weight < b.weight; });
    largest->weight += kWeightOne - sum;
  }
  return taps;
}

// The start of a window `length` long on an axis `size` long, centred on the fraction `at`
// of the axis but kept inside it.
double Centred(int size, double length, double at) {
  return std::clamp(at * size - length / 2, 0.0, size - length);
}

}  // namespace

Placement Place(int width, int height, Fit fit, Focus focus) {
  Placement p;
  p.target = {0, 0, kScreenWidth, kScreenHeight};
  p.source_width = width;
  p.source_height = height;
  const std::int64_t w = width, h = height;
  const bool wider = w * 3 > h * 4;  // than the screen's 4:3
  if (fit == Fit::kCrop) {
    if (wider) {
      p.source_width = h * 4 / 3.0;
      p.source_x = Centred(width, p.source_width, focus.x);
    } else {
      p.source_height = w * 3 / 4.0;
      p.source_y = Centred(height, p.source_height, focus.y);
    }
  } else if (wider) {
    // Full width; the 4:3 screen's 200 rows show 3 units, so the picture's height is
    // 4 units * h / w of them.
    p.target.height =
        static_cast<int>(std::clamp<std::int64_t>((1600 * h + 3 * w) / (6 * w), 1, kScreenHeight));
    p.target.y = (kScreenHeight - p.target.height) / 2;
  } else {
    p.target.width =
        static_cast<int>(std::clamp<std::int64_t>((480 * w + h) / (2 * h), 1, kScreenWidth));
    p.target.x = (kScreenWidth - p.target.width) / 2;
  }
  return p;
}

namespace {

// The taps grouped by their target (`by_target`) or by their source: the index each tap keeps
// is the other side's.
TapTable Group(std::vector<AxisTap> taps, int count, bool by_target) {
  auto key = [by_target](const AxisTap& tap) { return by_target ? tap.target : tap.source; };
  std::stable_sort(taps.begin(), taps.end(),
                   [&](const AxisTap& a, const AxisTap& b) { return key(a) < key(b); });
  TapTable table;
  table.first.assign(static_cast<std::size_t>(count) + 1, 0);
  for (const AxisTap& tap : taps) ++table.first[key(tap) + 1];
  for (int i = 0; i < count; ++i) table.first[i + 1] += table.first[i];
  for (const AxisTap& tap : taps)
    table.taps.push_back({by_target ? tap.source : tap.target, tap.weight});
  return table;
}

// Source pixels laid over black, as whole numbers 0-255 per component.
void OverBlack(std::span<const std::uint8_t> pixels, int count, int channels,
               std::vector<std::int32_t>& rgb) {
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = &pixels[static_cast<std::size_t>(i) * channels];
    const int alpha = channels == 4 ? p[3] : 255;
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = (p[c] * alpha + 127) / 255;
  }
}

// Each target of `table` as the weighted sum of the line `rgb` along that axis.
void Scale(const TapTable& table, const std::vector<std::int32_t>& rgb,
           std::vector<std::int32_t>& scaled) {
  const std::size_t targets = table.first.size() - 1;
  for (std::size_t t = 0; t < targets; ++t) {
    std::int32_t sum[3] = {0, 0, 0};
    for (std::size_t k = table.first[t]; k < table.first[t + 1]; ++k) {
      const Tap& tap = table.taps[k];
      for (int c = 0; c < 3; ++c) sum[c] += tap.weight * rgb[tap.index * 3 + c];
    }
    for (int c = 0; c < 3; ++c) scaled[t * 3 + c] = sum[c];
  }
}

}  // namespace

Resampler::Resampler(int width, int height, Fit fit, Focus focus, bool sum)
    : width_(width), height_(height), sum_(sum), placement_(Place(width, height, fit, focus)) {
  const Rect& t = placement_.target;
  const auto columns = AxisTaps(width, placement_.source_x, placement_.source_width, t.width);
  const auto rows = AxisTaps(height, placement_.source_y, placement_.source_height, t.height);
  columns_by_target_ = Group(columns, t.width, true);
  columns_by_source_ = Group(columns, width, false);
  rows_by_target_ = Group(rows, t.height, true);
  rows_by_source_ = Group(rows, height, false);
  if (sum_) sums_.assign(static_cast<std::size_t>(t.width) * t.height * 3, 0);
}

// Both ways add up the same whole numbers, weight across times weight down times pixel, so a
// picture given in columns is the one given in rows, to the bit.
void Resampler::AddRow(int y, std::span<const std::uint8_t> pixels, int channels) {
  if (!Wants(y) || pixels.size() < static_cast<std::size_t>(width_) * channels) return;
  rgb_.resize(static_cast<std::size_t>(width_) * 3);
  scaled_.resize(static_cast<std::size_t>(placement_.target.width) * 3);
  OverBlack(pixels, width_, channels, rgb_);
  if (!sum_) return;
  Scale(columns_by_target_, rgb_, scaled_);
  const std::size_t across = scaled_.size();
  for (std::size_t k = rows_by_source_.first[y]; k < rows_by_source_.first[y + 1]; ++k) {
    const Tap& tap = rows_by_source_.taps[k];
    std::int64_t* row = &sums_[static_cast<std::size_t>(tap.index) * across];
    for (std::size_t i = 0; i < across; ++i)
      row[i] += static_cast<std::int64_t>(tap.weight) * scaled_[i];
  }
}

void Resampler::AddColumn(int x, std::span<const std::uint8_t> pixels, int channels) {
  if (!WantsColumn(x) || pixels.size() < static_cast<std::size_t>(height_) * channels) return;
  rgb_.resize(static_cast<std::size_t>(height_) * 3);
  scaled_.resize(static_cast<std::size_t>(placement_.target.height) * 3);
  OverBlack(pixels, height_, channels, rgb_);
  if (!sum_) return;
  Scale(rows_by_target_, rgb_, scaled_);
  const std::size_t columns = static_cast<std::size_t>(placement_.target.width);
  for (std::size_t k = columns_by_source_.first[x]; k < columns_by_source_.first[x + 1]; ++k) {
    const Tap& tap = columns_by_source_.taps[k];
    for (std::size_t r = 0; r < scaled_.size() / 3; ++r) {
      std::int64_t* pixel = &sums_[(r * columns + tap.index) * 3];
      for (int c = 0; c < 3; ++c)
        pixel[c] += static_cast<std::int64_t>(tap.weight) * scaled_[r * 3 + c];
    }
  }
}

std::vector<Colour> Resampler::Result() const {
  constexpr double kScale = 63.0 / 255 / (double{kWeightOne} * kWeightOne);
  std::vector<Colour> out(sums_.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (int c = 0; c < 3; ++c) out[i][c] = std::clamp(sums_[i * 3 + c] * kScale, 0.0, 63.0);
  }
  return out;
}

}  // namespace greeting
