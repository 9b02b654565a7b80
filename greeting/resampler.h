// Scales the source onto its place on the screen, row by row as a decoder delivers them, with a
// Mitchell-Netravali filter (B = C = 1/3) widened to the scale when shrinking, so that detail
// is averaged rather than dropped. Weights are whole numbers and the sums are exact, so the
// result does not depend on the order the rows come in.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "greeting/picture.h"

namespace greeting {

// A colour in DAC levels, each component 0-63 with a fraction.
using Colour = std::array<double, 3>;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where a source of this size lands on the 320x200 screen, and which part of it is shown: a
// crop is centred on the focus as far as the source's edges allow.
struct Placement {
  Rect target;
  double source_x = 0, source_y = 0, source_width = 0, source_height = 0;
};
Placement Place(int width, int height, Fit fit, Focus focus = {});

struct Tap {
  int index;  // of the pixel on the other side
  std::int32_t weight;
};
// first[i] to first[i + 1] are the taps of pixel i.
struct TapTable {
  std::vector<std::size_t> first;
  std::vector<Tap> taps;
};

class Resampler {
 public:
  // With `sum` false the lines are read but not added up, for a file that is only decoded:
  // Result is then not to be asked for.
  Resampler(int width, int height, Fit fit, Focus focus, bool sum = true);

  bool Wants(int y) const { return rows_by_source_.first[y] != rows_by_source_.first[y + 1]; }
  bool WantsColumn(int x) const {
    return columns_by_source_.first[x] != columns_by_source_.first[x + 1];
  }
  void AddRow(int y, std::span<const std::uint8_t> pixels, int channels);
  // Column x, top to bottom: for a decoder whose rows are the picture's columns.
  void AddColumn(int x, std::span<const std::uint8_t> pixels, int channels);

  const Rect& target() const { return placement_.target; }
  // The target's pixels, row-major.
  std::vector<Colour> Result() const;

 private:
  int width_, height_;
  bool sum_;
  Placement placement_;
  TapTable columns_by_target_, columns_by_source_;
  TapTable rows_by_target_, rows_by_source_;
  std::vector<std::int32_t> rgb_;     // one source line laid over black
  std::vector<std::int32_t> scaled_;  // that line scaled along
  std::vector<std::int64_t> sums_;    // per target pixel and component
};

}  // namespace greeting
