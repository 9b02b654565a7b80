// The title drawn where the lilies' caption was, in the caption's style: letters slanted as an
// italic's, filled with a rose gradient from top to baseline, a dark outline round them, a light
// rim on their upper left edges and a dark one lower right, and a soft drop shadow. Worked out
// on a grid of 4x4 points a pixel, each point wholly in or out of a layer, so the edges are
// smooth and every step is integer arithmetic; each pixel then takes the nearest colour of the
// picture's own palette.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "greeting/picture.h"
#include "greeting/title.h"
#include "greeting/title_layout.h"

namespace greeting {
namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int kFine = 4;  // grid points a pixel, across and down
constexpr int kFineWidth = kWidth * kFine, kFineHeight = kHeight * kFine;
constexpr double kPixelAspect = 1.2;

// Where the words go: the caption's place above the flowers, inside the outline and shadow.
constexpr double kBoxLeft = 28, kBoxRight = 292, kBoxTop = 18, kBoxBottom = 74;
constexpr double kSlant = 0.2;  // across per unit up, as the caption's italic

// Distances on the grid in hundredths of a square unit of the 4:3 screen: a point is a
// quarter of a unit across and 0.3 of one down.
constexpr int kAcross = 25, kDown = 30, kDiagonal = 39;
constexpr int kOutline = 160;  // the outline reaches 1.6 units beyond the letters
constexpr int kShadowSpread = 200;
constexpr int kShadowX = 9, kShadowY = 9;  // 2.2 units right and 2.6 down
constexpr int kLightX = 4, kLightY = 4;    // the light rim: 0.9 units right, 1.1 down
constexpr int kDarkX = -3, kDarkY = -3;    // the dark one: 0.8 units left, 1.0 up

struct Rgb {
  int r = 0, g = 0, b = 0;
};
constexpr Rgb kOutlineColour{77, 8, 56};
constexpr Rgb kShadowColour{3, 0, 10};
constexpr Rgb kShine{255, 240, 247};
constexpr int kShadowAlpha = 191, kShineAlpha = 217, kDarkRimAlpha = 115;

struct Stop {
  int at;  // of 1,000
  Rgb colour;
};
constexpr std::array<Stop, 4> kFill = {
    {{0, {255, 219, 237}}, {420, {245, 133, 189}}, {580, {214, 71, 148}}, {1000, {250, 158, 204}}}};

Rgb Mix(Rgb under, Rgb over, int alpha) {
  return {under.r + (over.r - under.r) * alpha / 255, under.g + (over.g - under.g) * alpha / 255,
          under.b + (over.b - under.b) * alpha / 255};
}

Rgb Gradient(int t) {
  t = std::clamp(t, 0, 1000);
  for (std::size_t i = 1; i < kFill.size(); ++i) {
    if (t > kFill[i].at) continue;
    const Stop& a = kFill[i - 1];
    const Stop& b = kFill[i];
    return Mix(a.colour, b.colour, (t - a.at) * 255 / (b.at - a.at));
  }
  return kFill.back().colour;
}

using Mask = std::vector<std::uint8_t>;

bool At(const Mask& mask, int x, int y) {
  return x >= 0 && y >= 0 && x < kFineWidth && y < kFineHeight &&
         mask[static_cast<std::size_t>(y) * kFineWidth + x] != 0;
}

// For every point, its distance to the nearest point of the mask (two passes of a chamfer).
std::vector<int> Distances(const Mask& mask) {
  constexpr int kFar = std::numeric_limits<int>::max() / 2;
  std::vector<int> d(mask.size());
  for (std::size_t i = 0; i < mask.size(); ++i) d[i] = mask[i] != 0 ? 0 : kFar;
  auto relax = [&](int x, int y, int dx, int dy, int cost) {
    const int nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= kFineWidth || ny >= kFineHeight) return;
    int& here = d[static_cast<std::size_t>(y) * kFineWidth + x];
    here = std::min(here, d[static_cast<std::size_t>(ny) * kFineWidth + nx] + cost);
  };
  for (int y = 0; y < kFineHeight; ++y) {
    for (int x = 0; x < kFineWidth; ++x) {
      relax(x, y, -1, 0, kAcross);
      relax(x, y, 0, -1, kDown);
      relax(x, y, -1, -1, kDiagonal);
      relax(x, y, 1, -1, kDiagonal);
    }
  }
  for (int y = kFineHeight - 1; y >= 0; --y) {
    for (int x = kFineWidth - 1; x >= 0; --x) {
      relax(x, y, 1, 0, kAcross);
      relax(x, y, 0, 1, kDown);
      relax(x, y, 1, 1, kDiagonal);
      relax(x, y, -1, 1, kDiagonal);
    }
  }
  return d;
}

struct Placed {
  Mask letters;
  // For each grid row, the fill gradient's top and baseline rows of the line it belongs to.
  std::vector<std::array<int, 2>> bands;
};

Placed Place(const TitleLayout& layout, double scale) {
  const double sx = scale * kFine, sy = scale / kPixelAspect * kFine;
  const double middle_x = (kBoxLeft + kBoxRight) / 2 * kFine;
  const double middle_y = (kBoxTop + kBoxBottom) / 2 * kFine;
  const double origin_x = middle_x - sx * (layout.ink.left + layout.ink.right) / 2;
  const double origin_y = middle_y - sy * (layout.ink.top + layout.ink.bottom) / 2;
  const auto coverage = DrawCoverage(layout, kFineWidth, kFineHeight, sx, sy, origin_x, origin_y);
  Placed placed;
  placed.letters.assign(coverage.size(), 0);
  // The slant: each grid row moved across by its height above the middle.
  const double per_row = kSlant * kPixelAspect;
  for (int y = 0; y < kFineHeight; ++y) {
    const auto shift = static_cast<int>(std::lround(per_row * (middle_y - y)));
    for (int x = 0; x < kFineWidth; ++x) {
      const int from = x - shift;
      if (from < 0 || from >= kFineWidth) continue;
      placed.letters[static_cast<std::size_t>(y) * kFineWidth + x] =
          coverage[static_cast<std::size_t>(y) * kFineWidth + from] >= 128;
    }
  }
  placed.bands.resize(kFineHeight);
  for (int y = 0; y < kFineHeight; ++y) {
    std::size_t line = 0;
    while (line + 1 < layout.lines.size() &&
           y > origin_y + sy * (layout.lines[line].bottom + layout.lines[line + 1].top) / 2)
      ++line;
    const double baseline = kLinePitch * static_cast<double>(line);
    placed.bands[y] = {static_cast<int>(std::lround(origin_y + sy * layout.lines[line].top)),
                       static_cast<int>(std::lround(origin_y + sy * baseline))};
  }
  return placed;
}

Rgb PaletteColour(std::span<const std::uint8_t> bmp, std::size_t index) {
  auto level = [](std::uint8_t byte) { return ((byte >> 2) * 255 + 31) / 63; };
  const std::size_t at = 54 + 4 * index;
  return {level(bmp[at + 2]), level(bmp[at + 1]), level(bmp[at])};
}

// The entry 0-254 of the picture's palette nearest a colour given as 16 times its 8-bit value,
// compared in the DAC's 6-bit levels.
std::uint8_t Nearest(std::span<const std::uint8_t> bmp, Rgb sum) {
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::uint8_t chosen = 0;
  for (std::size_t i = 0; i < 255; ++i) {
    const std::size_t at = 54 + 4 * i;
    const std::int64_t dr = std::int64_t{sum.r} * 63 - std::int64_t{bmp[at + 2] >> 2} * 255 * 16;
    const std::int64_t dg = std::int64_t{sum.g} * 63 - std::int64_t{bmp[at + 1] >> 2} * 255 * 16;
    const std::int64_t db = std::int64_t{sum.b} * 63 - std::int64_t{bmp[at] >> 2} * 255 * 16;
    const std::int64_t d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      chosen = static_cast<std::uint8_t>(i);
    }
  }
  return chosen;
}

}  // namespace

bool CaptionPicture(std::string_view title, std::span<const std::uint8_t> picture,
                    std::vector<std::uint8_t>& captioned, std::string& problem) {
  std::vector<std::u32string> lines;
  if (!TitleLines(title, lines, problem)) return false;
  if (picture.size() != kPictureBytes) {
    problem = "the picture is not one the intro shows";
    return false;
  }
  const double width = kBoxRight - kBoxLeft, height = (kBoxBottom - kBoxTop) * kPixelAspect;
  const TitleLayout layout = SetToFill(lines, width, height);
  const double ink_width = layout.ink.Width() + kSlant * layout.ink.Height();
  const double scale = std::min(width / ink_width, height / layout.ink.Height());
  const Placed placed = Place(layout, scale);
  const std::vector<int> distance = Distances(placed.letters);

  captioned.assign(picture.begin(), picture.end());
  constexpr std::size_t kPixels = 1078;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t at = kPixels + static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x;
      const Rgb under = PaletteColour(picture, picture[at]);
      Rgb sum;
      bool touched = false;
      for (int fy = y * kFine; fy < (y + 1) * kFine; ++fy) {
        for (int fx = x * kFine; fx < (x + 1) * kFine; ++fx) {
          Rgb c = under;
          const auto shadow_from = fx - kShadowX, shadow_row = fy - kShadowY;
          if (shadow_from >= 0 && shadow_row >= 0 &&
              distance[static_cast<std::size_t>(shadow_row) * kFineWidth + shadow_from] <=
                  kShadowSpread) {
            c = Mix(c, kShadowColour, kShadowAlpha);
            touched = true;
          }
          if (distance[static_cast<std::size_t>(fy) * kFineWidth + fx] <= kOutline) {
            c = kOutlineColour;
            touched = true;
          }
          if (At(placed.letters, fx, fy)) {
            const auto& band = placed.bands[fy];
            c = Gradient(band[1] > band[0] ? (fy - band[0]) * 1000 / (band[1] - band[0]) : 0);
            if (!At(placed.letters, fx - kLightX, fy - kLightY)) c = Mix(c, kShine, kShineAlpha);
            if (!At(placed.letters, fx - kDarkX, fy - kDarkY))
              c = Mix(c, kOutlineColour, kDarkRimAlpha);
          }
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
        }
      }
      if (touched) captioned[at] = Nearest(picture, sum);
    }
  }
  return true;
}

}  // namespace greeting
