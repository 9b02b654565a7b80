// The greeting scroller: the picture is shown again and the greeting text rises over it from
// the bottom edge, one pixel row every four retraces, until Escape ends the intro.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/builtin.h"
#include "platform/platform.h"

namespace scenes {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphRows = 16;
inline constexpr int kTextColumns = platform::kWidth / kGlyphWidth;
inline constexpr std::uint8_t kTextColour = 255;

struct Scroller {
  std::size_t TextPointer = 0;  // start of the line being fed in, within the greeting text
  std::uint8_t GlyphRow = 0;    // 0-15: the glyph row fed in next
  std::span<const std::uint8_t> Text = data::Greeting();  // the greeting text in use
  std::span<const std::uint8_t> Font = data::Font();      // the font its bytes index
};

// Moves the text layer up one row and writes glyph row GlyphRow of the line at TextPointer
// into its bottom row. A line ends at the first byte below 32; bytes past the end of `text`
// read as 0, and characters past the 40th are not drawn. After the line ended by the final 0,
// the two empty lines before it alternate for ever.
void ScrollTextRow(platform::Plane& text_layer, Scroller& state, std::span<const std::uint8_t> text,
                   std::span<const std::uint8_t> font);
// Screen = text where the text layer is not 0, the picture elsewhere.
void CompositeText(platform::Plane& screen, const platform::Plane& text_layer,
                   const platform::Plane& picture);

void ScrollerScene(platform::Platform& p, Scroller& state);

}  // namespace scenes
