// The window's icon: the lilies of the built-in picture, as the installed icon shows them.
#pragma once

#include <cstdint>
#include <vector>

namespace driver {

inline constexpr int kIconSide = 64;

// kIconSide x kIconSide pixels, 0xAARRGGBB, row by row; empty for a build without the picture.
std::vector<std::uint32_t> WindowIcon();

}  // namespace driver
