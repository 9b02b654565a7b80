// What a title of one's own is drawn with (made from data/title/): the bold fonts its letters
// come from, and the lilies without their caption, on which the title takes the caption's
// place. Empty spans when the build lacks them.
#pragma once

#include <cstdint>
#include <span>

namespace data {

// TrueType or OpenType files, in the order a character is looked for in them: Latin, Greek
// and Cyrillic first, then Georgian, Armenian, and Chinese, Japanese and Korean.
inline constexpr std::size_t kTitleFonts = 4;
std::span<const std::uint8_t> TitleFont(std::size_t index);

// The opening picture's BMP without the caption, in the same palette.
std::span<const std::uint8_t> UncaptionedPicture();

// A build that does not carry the files (the browser's) is handed them at run time: the fonts
// at their indexes, then the picture at kTitleFonts. The bytes must outlive their use.
void UseTitleFile(std::size_t index, std::span<const std::uint8_t> bytes);

}  // namespace data
