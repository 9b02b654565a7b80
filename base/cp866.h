// Code page 866, the Russian DOS code page, to and from UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace base {

inline constexpr std::size_t kMaxUtf8Bytes = 3;  // every character of the page fits in three

// The Unicode code point of a code page 866 byte.
char32_t Cp866ToUnicode(std::uint8_t byte);
// Writes the UTF-8 form of `byte` to `out` and returns how many bytes it took.
std::size_t Cp866ToUtf8(std::uint8_t byte, char* out);
// The code page 866 byte for a code point, if the page has it.
std::optional<std::uint8_t> UnicodeToCp866(char32_t code_point);

}  // namespace base
