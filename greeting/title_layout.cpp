/*
 * Lays a title's words out in em units, free of any pixel size, and draws them at the scale the
 * caller works out. Words pass first through TitleLines, which turns down characters the fonts
 * lack, then SetToFill, which may break a single line in two, and last DrawCoverage. The table of
 * opened fonts is shared: a placed glyph holds an index into it, so layout and drawing must see
 * the same table.
 */
#include "greeting/title_layout.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "data/title.h"
#include "greeting/glyph_set.h"
#include "greeting/text_encoding.h"
#include "greeting/title.h"
#include "greeting/title_check.h"

namespace greeting {
namespace {

struct Font {
  stbtt_fontinfo info{};
  bool ready = false;
  double em = 0;  // one font unit in em
};

// The fonts, each opened once it is there: they are the program's own and never change (a
// browser's page hands them over once it has fetched them).
const std::array<Font, data::kTitleFonts>& Fonts() {
  static std::array<Font, data::kTitleFonts> opened{};
  for (std::size_t i = 0; i < opened.size(); ++i) {
    const auto file = data::TitleFont(i);
    Font& f = opened[i];
    // A font not yet opened is tried again on each call and an opened one is left alone, so the
    // indices in a layout stay good. stb_truetype keeps a pointer to the file's bytes, which must
    // therefore outlive the table.
    if (f.ready || file.empty()) continue;
    f.ready = stbtt_InitFont(&f.info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0));
    if (f.ready) f.em = static_cast<double>(stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f));
  }
  return opened;
}

// The first font with a glyph for `c`, and that glyph; nothing when none has one.
bool FindGlyph(char32_t c, std::size_t& font, int& glyph) {
  const auto& fonts = Fonts();
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (!fonts[i].ready) continue;
    glyph = stbtt_FindGlyphIndex(&fonts[i].info, static_cast<int>(c));
    // Index 0 means the font has no such glyph and the search goes on; the order of the fonts
    // decides which one draws a character that several have.
    if (glyph != 0) {
      font = i;
      return true;
    }
  }
  return false;
}

bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
}

void TrimSpaces(std::u32string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line.erase(0, line.find_first_not_of(U' '));
}

// Where a single line may be broken in two: at a space, or between two wide characters.
std::vector<std::size_t> BreakPoints(const std::u32string& line) {
  // Each point is where the second line starts: "AB CD" gives 2, and SetToFill trims the space off
  // " CD".
  std::vector<std::size_t> points;
  for (std::size_t i = 1; i < line.size(); ++i)
    if (line[i] == ' ' || (IsWide(line[i - 1]) && IsWide(line[i]))) points.push_back(i);
  return points;
}

// How large the layout comes out in the box, in pixels per em.
double FillScale(const TitleLayout& layout, double width, double height) {
  // A layout without ink scores 0, which avoids dividing by zero and never beats another.
  if (layout.ink.Width() <= 0 || layout.ink.Height() <= 0) return 0;
  return std::min(width / layout.ink.Width(), height / layout.ink.Height());
}

}  // namespace

bool TitleLines(std::string_view title, std::vector<std::u32string>& lines, std::string& problem) {
  return SplitTitle(title, lines, problem, [](char32_t c) {
    std::size_t font = 0;
    int glyph = 0;
    return FindGlyph(c, font, glyph);
  });
}

TitleLayout SetLines(const std::vector<std::u32string>& lines) {
  const auto& fonts = Fonts();
  TitleLayout layout;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::size_t first = layout.glyphs.size();
    double pen = 0;
    // The box starts inside out, so the first glyph with an outline sets all four sides; if none
    // does, it is still inside out after the loop and becomes zeros.
    EmBox ink{1e9, 1e9, -1e9, -1e9};
    for (const char32_t c : lines[l]) {
      PlacedGlyph placed{0, 0, pen, l};
      if (!FindGlyph(c, placed.font, placed.glyph)) continue;
      const Font& f = fonts[placed.font];
      int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphHMetrics(&f.info, placed.glyph, &advance, &bearing);
      if (stbtt_GetGlyphBox(&f.info, placed.glyph, &x0, &y0, &x1, &y1) && x1 > x0 && y1 > y0) {
        // Font units grow upwards and the layout downwards, so y1 gives the top. At 1,000 units an
        // em, a glyph from 0 to 700 on the second line spans kLinePitch - 0.7 to kLinePitch.
        const double base = kLinePitch * static_cast<double>(l);
        ink.left = std::min(ink.left, pen + x0 * f.em);
        ink.right = std::max(ink.right, pen + x1 * f.em);
        ink.top = std::min(ink.top, base - y1 * f.em);
        ink.bottom = std::max(ink.bottom, base - y0 * f.em);
      }
      layout.glyphs.push_back(placed);
      pen += advance * f.em;
    }
    if (ink.right < ink.left) ink = {0, 0, 0, 0};
    // Each line centred on the first's middle.
    const double shift = -(ink.left + ink.right) / 2;
    for (std::size_t g = first; g < layout.glyphs.size(); ++g) layout.glyphs[g].x += shift;
    ink.left += shift;
    ink.right += shift;
    layout.lines.push_back(ink);
  }
  // `lines` must hold at least one line, or there is no front to start from.
  layout.ink = layout.lines.front();
  for (const EmBox& line : layout.lines) {
    layout.ink.left = std::min(layout.ink.left, line.left);
    layout.ink.right = std::max(layout.ink.right, line.right);
    layout.ink.top = std::min(layout.ink.top, line.top);
    layout.ink.bottom = std::max(layout.ink.bottom, line.bottom);
  }
  return layout;
}

TitleLayout SetToFill(const std::vector<std::u32string>& lines, double width, double height) {
  TitleLayout best = SetLines(lines);
  if (lines.size() != 1) return best;
  double best_scale = FillScale(best, width, height);
  for (const std::size_t at : BreakPoints(lines.front())) {
    std::vector<std::u32string> two = {lines.front().substr(0, at), lines.front().substr(at)};
    for (auto& line : two) TrimSpaces(line);
    if (two.front().empty() || two.back().empty()) continue;
    TitleLayout candidate = SetLines(two);
    // A break must be strictly better, so a tie keeps the earlier layout. In a box of 277 by 126,
    // one line of 6 by 0.7 em gets 46 pixels an em and two lines of 3 by 1.7 get 74, so the break
    // wins.
    if (const double scale = FillScale(candidate, width, height); scale > best_scale) {
      best_scale = scale;
      best = std::move(candidate);
    }
  }
  return best;
}

std::vector<std::uint8_t> DrawCoverage(const TitleLayout& layout, int width, int height,
                                       double scale_x, double scale_y, double origin_x,
                                       double origin_y) {
  const auto& fonts = Fonts();
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * height, 0);
  std::vector<std::uint8_t> glyph_bitmap;
  for (const PlacedGlyph& placed : layout.glyphs) {
    const Font& f = fonts[placed.font];
    const double x = origin_x + placed.x * scale_x;
    const double y = origin_y + kLinePitch * static_cast<double>(placed.line) * scale_y;
    // The whole pixel places the bitmap and the fraction, from 0 up to 1, goes to the rasteriser:
    // 10.3 gives 10 and 0.3, and -0.25 gives -1 and 0.75.
    const double left = std::floor(x), base = std::floor(y);
    const auto sx = static_cast<float>(scale_x * f.em), sy = static_cast<float>(scale_y * f.em);
    const auto fx = static_cast<float>(x - left), fy = static_cast<float>(y - base);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&f.info, placed.glyph, sx, sy, fx, fy, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) continue;
    glyph_bitmap.assign(static_cast<std::size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmapSubpixel(&f.info, glyph_bitmap.data(), w, h, w, sx, sy, fx, fy,
                                  placed.glyph);
    const int at_x = static_cast<int>(left) + x0, at_y = static_cast<int>(base) + y0;
    for (int row = 0; row < h; ++row) {
      const int cy = at_y + row;
      if (cy < 0 || cy >= height) continue;
      for (int col = 0; col < w; ++col) {
        const int cx = at_x + col;
        if (cx < 0 || cx >= width) continue;
        std::uint8_t& out = canvas[static_cast<std::size_t>(cy) * width + cx];
        // Where glyphs overlap the greater coverage stays: 200 and 100 leave 200, while their sum
        // would overflow the byte.
        out = std::max(out, glyph_bitmap[static_cast<std::size_t>(row) * w + col]);
      }
    }
  }
  return canvas;
}

}  // namespace greeting
