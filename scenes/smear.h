// The in-place smear of the hearts and of the burning logo: in offset order, each pixel becomes
// its four neighbours' average less a decay, floored at 0. The left and upper neighbours are
// already this pass's values, the right and lower ones still the last pass's.
#pragma once

#include <cstdint>

namespace scenes {

struct SmearRule {
  std::uint8_t decay = 1;
  bool byte_sum = false;  // the four-neighbour sum wraps modulo 256
};

// Smears offsets [begin, end) of a plane whose rows are `kWidth` bytes; reads reach one row
// either side. `copy`, when given, receives every new value at the same offset too. Works in
// blocks with the widest vector unit the processor has. On a 386 every value in reach must be
// at most 63, and when `copy` is the plane right after `image` (as VESNA.EXE lays its planes
// out) the new values after the first row go to `copy` alone, `image` keeping its old ones.
void SmearInPlace(std::uint8_t* image, int begin, int end, SmearRule rule,
                  std::uint8_t* copy = nullptr);

// The units the block-wise pass can be built for: none (pixel by pixel), 16-byte vectors, and
// 32-byte ones on an x86-64 processor with AVX2.
enum class SmearWidth { kBytes, kVector16, kVector32 };

bool SmearWidthAvailable(SmearWidth width);

// SmearInPlace with the given unit, or pixel by pixel where this processor lacks it.
void SmearInPlaceWith(SmearWidth width, std::uint8_t* image, int begin, int end, SmearRule rule,
                      std::uint8_t* copy = nullptr);

// The same, pixel after pixel: the definition the block-wise pass is held to.
void SmearPixelByPixel(std::uint8_t* image, int begin, int end, SmearRule rule,
                       std::uint8_t* copy = nullptr);

}  // namespace scenes
