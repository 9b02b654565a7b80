// A title of one's own: her words, one or two lines, drawn in a bold font in place of the
// built-in "8 Марта": as the burning logo's bitmap, and as the caption of the lilies.
// The fonts are the program's own; the same words give the same bytes in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace greeting {

inline constexpr std::size_t kMaxTitleCharacters = 48;
inline constexpr std::size_t kMaxTitleLines = 2;

// The logo's box: every lit pixel of the burning logo lies within it.
inline constexpr int kLogoTop = 41, kLogoBottom = 147, kLogoLeft = 16, kLogoRight = 294;
inline constexpr std::size_t kLogoBytes = 64'000;
inline constexpr std::uint8_t kLogoLit = 254;

// Empty when `logo` is a burning logo: kLogoBytes of 0 or kLogoLit, lit only within the box.
std::string CheckLogo(std::span<const std::uint8_t> logo);

// Empty when the words can be a title (UTF-8, one or two lines, each character in the title's
// fonts), else one line that says what is wrong.
std::string CheckTitle(std::string_view title);

// The burning logo's 64,000 bytes: 0, or kLogoLit where the words are, sized to fill the
// logo's box. False, with `problem` set, when CheckTitle finds something wrong.
bool TitleLogo(std::string_view title, std::vector<std::uint8_t>& logo, std::string& problem);

// `picture` (a 65,078-byte BMP of the intro's layout) with the words drawn across its upper
// part in the lilies' caption's style: a rose gradient with a dark outline, a bevel and a drop
// shadow, each pixel the nearest of the picture's own colours 0-254.
bool CaptionPicture(std::string_view title, std::span<const std::uint8_t> picture,
                    std::vector<std::uint8_t>& captioned, std::string& problem);

}  // namespace greeting
