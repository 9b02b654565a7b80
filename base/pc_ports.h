// The PC as a program sees it, whichever machine stands behind it: the ports the intro reads
// and writes, the timer's interrupt vector, the codes of the key it listens for, and the frame
// buffer of mode 13h. The emulated PC (pc/machine.h) and the real one under DOS
// (dos/machine.h) both answer at these numbers; what records a run (trace/) reads them too
// without depending on either machine.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// The 8259 interrupt controller, as the BIOS leaves it.
inline constexpr std::uint16_t kPicCommandPort = 0x20;
inline constexpr std::uint16_t kPicMaskPort = 0x21;
inline constexpr std::uint8_t kEndOfInterrupt = 0x20;
inline constexpr std::uint8_t kBiosPicMask = 0xB8;  // IRQ 0 and 1 unmasked
inline constexpr std::uint8_t kTimerVector = 0x08;  // IRQ 0, the 8253's channel 0

// The keyboard controller's data port.
inline constexpr std::uint16_t kKeyboardDataPort = 0x60;
// The make code of Escape; a key's break code (its release) is its make code with kBreakBit.
inline constexpr std::uint8_t kEscapeScanCode = 0x01;
inline constexpr std::uint8_t kBreakBit = 0x80;

// The OPL2 (AdLib): a register number to the address port, then its value to the data port.
inline constexpr std::uint16_t kOplAddressPort = 0x388;
inline constexpr std::uint16_t kOplDataPort = 0x389;

// The VGA's DAC and input status 1, whose bit 3 is set during the vertical retrace.
inline constexpr std::uint16_t kDacReadIndexPort = 0x3C7;
inline constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr std::uint16_t kDacDataPort = 0x3C9;
inline constexpr std::uint16_t kInputStatusPort = 0x3DA;
inline constexpr std::uint8_t kVerticalRetraceBit = 0x08;

// Mode 13h shows 320 x 200 pixels, one byte each, from the start of the frame buffer at A000h.
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kScreenBytes = kScreenWidth * kScreenHeight;
// 65,536 bytes addressed by a 16-bit offset; uint16_t offsets wrap on purpose.
using FrameBuffer = std::array<std::uint8_t, 65536>;

}  // namespace pc
