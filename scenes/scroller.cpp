#include "scenes/scroller.h"

#include <cstring>

#include "data/builtin.h"

namespace scenes {
namespace {

using platform::kHeight;
using platform::kPixels;
using platform::kWidth;
using platform::Plane;

using platform::kEscapeScanCode;
constexpr std::uint8_t kFirstPrintable = 32;
constexpr int kBottomRow = (kHeight - 1) * kWidth;

std::uint8_t TextAt(std::span<const std::uint8_t> text, std::size_t position) {
  return position < text.size() ? text[position] : 0;
}

std::uint8_t GlyphBits(std::span<const std::uint8_t> font, std::uint8_t c, std::uint8_t row) {
  const std::size_t at = std::size_t{c} * kGlyphRows + row;
  return at < font.size() ? font[at] : 0;
}

void DrawGlyphRow(std::uint8_t* pixels, std::uint8_t bits) {
  for (int x = 0; x < kGlyphWidth; ++x) pixels[x] = (bits & (0x80 >> x)) ? kTextColour : 0;
}

// Draws the line's glyph row into the bottom row; returns the position of the byte ending it.
std::size_t DrawLineRow(Plane& text_layer, const Scroller& state,
                        std::span<const std::uint8_t> text, std::span<const std::uint8_t> font) {
  std::size_t position = state.TextPointer;
  for (int column = 0; TextAt(text, position) >= kFirstPrintable; ++column, ++position) {
    if (column < kTextColumns) {
      DrawGlyphRow(&text_layer[kBottomRow + column * kGlyphWidth],
                   GlyphBits(font, TextAt(text, position), state.GlyphRow));
    }
  }
  return position;
}

// After the final 0 the scroller steps back onto the line feed before it, so the empty line
// that line feed ends and the empty line the 0 ends take turns from then on.
std::size_t NextLine(std::span<const std::uint8_t> text, std::size_t end) {
  if (TextAt(text, end) != 0) return end + 1;
  return end > 0 ? end - 1 : 0;
}

}  // namespace

void ScrollTextRow(Plane& text_layer, Scroller& state, std::span<const std::uint8_t> text,
                   std::span<const std::uint8_t> font) {
  std::memmove(&text_layer[0], &text_layer[kWidth], kPixels - kWidth);
  const std::size_t end = DrawLineRow(text_layer, state, text, font);
  state.GlyphRow = (state.GlyphRow + 1) & (kGlyphRows - 1);
  if (state.GlyphRow == 0) state.TextPointer = NextLine(text, end);
}

#if defined(__i386__) && !defined(__SSE2__)
// A 386 merges four pixels in one instruction: the text layer holds only 0 and the text colour
// 255, so the text's bytes ORed onto the picture's are the merge.
static_assert(kTextColour == 0xFF);
void CompositeText(Plane& screen, const Plane& text_layer, const Plane& picture) {
  for (int o = 0; o < kPixels; o += 4) {
    std::uint32_t text;
    std::uint32_t colours;
    std::memcpy(&text, &text_layer[o], 4);
    std::memcpy(&colours, &picture[o], 4);
    colours |= text;
    std::memcpy(&screen[o], &colours, 4);
  }
}
#else
// Both bytes read and merged through a mask, without a branch, so the compiler does it a vector
// at a time.
void CompositeText(Plane& screen, const Plane& text_layer, const Plane& picture) {
  for (int o = 0; o < kPixels; ++o) {
    const std::uint8_t text = text_layer[o];
    const std::uint8_t see_through = text == 0 ? 0xFF : 0;
    screen[o] = text | (picture[o] & see_through);
  }
}
#endif

void ScrollerScene(platform::Platform& p, Scroller& state) {
  platform::CopyPictureToPlaneC(p);
  platform::ClearPlane(p.PlaneA);
  for (;;) {
    ScrollTextRow(p.PlaneA, state, state.Text, state.Font);
    platform::WaitRetrace(p);
    // Drawn before a tick held through the retrace runs, so the display never overtakes it.
    platform::WaitRetraceAndDraw(p, [&] { CompositeText(p.Screen(), p.PlaneA, p.PlaneC); });
    platform::WaitRetrace(p);
    if (platform::WaitRetrace(p) == kEscapeScanCode) return;
  }
}

}  // namespace scenes
