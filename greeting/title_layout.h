// A title's words set in the title's fonts: each character in the first font that has it,
// the lines centred on one another, and drawn as a coverage mask at any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace greeting {

// A rectangle in em (the fonts' size), y growing downwards, the first baseline at y = 0.
struct EmBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

struct PlacedGlyph {
  std::size_t font = 0;
  int glyph = 0;
  double x = 0;  // the pen's position on the line, in em
  std::size_t line = 0;
};

struct TitleLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<EmBox> lines;  // each line's ink
  EmBox ink;                 // all of it
};

// How far one baseline is below the one before, in em.
inline constexpr double kLinePitch = 1.2;

// The characters of a title in lines (explicit line breaks kept), each in one of the fonts, or
// what is wrong with them.
bool TitleLines(std::string_view title, std::vector<std::u32string>& lines, std::string& problem);

// The lines set as they are.
TitleLayout SetLines(const std::vector<std::u32string>& lines);

// The words set so they come out largest in a box `width` by `height` em: on one line, or on
// two broken at a space (or between two wide characters) when that lets them grow.
TitleLayout SetToFill(const std::vector<std::u32string>& lines, double width, double height);

// Coverage 0-255 of a `width` x `height` canvas, row-major, with the layout's em scaled by
// `scale_x` across and `scale_y` down and its origin (the first baseline's left end) at
// (`origin_x`, `origin_y`).
std::vector<std::uint8_t> DrawCoverage(const TitleLayout& layout, int width, int height,
                                       double scale_x, double scale_y, double origin_x,
                                       double origin_y);

}  // namespace greeting
