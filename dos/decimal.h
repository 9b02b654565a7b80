// Numbers in the text the DOS programs write themselves, without a C library.
#pragma once

#include <cstdint>

namespace dos {

// `value` in decimal at `out`; returns the end. 32 bits, which a 386 divides in one instruction.
char* PutDecimal(char* out, std::uint32_t value);

}  // namespace dos
