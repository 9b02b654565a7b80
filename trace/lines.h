// The lines a traced run writes, the same from every build:
//   trace:   "N CODE SCREEN DAC" for each retrace the intro waits for, N from 1, CODE the byte it
//            then reads from port 60h, SCREEN and DAC the CRC-32s (8 hex digits) of the 64,000
//            visible bytes and of the 768 DAC bytes at the start of that retrace;
//   OPL log: "TICK RR VV" for each OPL2 register write, TICK the timer tick whose handler wrote
//            it (0 for the main flow), RR and VV the register and its value in 2 hex digits.
// Freestanding: the DOS build writes them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/pc_ports.h"

namespace trace {

// Room for any line, its newline included.
inline constexpr std::size_t kLineMax = 48;
using LineBuffer = char[kLineMax];

// The CRC-32s a trace line carries.
std::uint32_t ScreenCrc(const pc::FrameBuffer& screen);
std::uint32_t DacCrc(std::span<const std::uint8_t, 768> dac);

// Each writes its line with its newline at `out` and returns its length.
std::size_t TraceLine(LineBuffer& out, std::uint64_t retrace, std::uint8_t code,
                      std::uint32_t screen_crc, std::uint32_t dac_crc);
std::size_t OplLogLine(LineBuffer& out, std::uint64_t tick, std::uint8_t reg, std::uint8_t value);

// `value` in decimal at `out`; returns the end. No division: a 386 has no 64-bit one.
char* PutDecimal(char* out, std::uint64_t value);
// The low `digits` hex digits of `value`, lower case, at `out`; returns the end.
char* PutHex(char* out, std::uint32_t value, int digits);

}  // namespace trace
