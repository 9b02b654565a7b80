// What the start-up code leaves for the rest of the DOS build: the program's segment, the
// PSP, far addresses for DOS calls that take a segment and a 16-bit offset, and the way back
// to plain real mode.
#pragma once

#include <cstdint>

namespace dos {

struct FarAddress {
  std::uint16_t offset;
  std::uint16_t segment;
};

// The segment every near address of the program is relative to.
std::uint16_t ProgramSegment();
std::uint16_t PspSegment();
// The far address of a byte of the program, for services that take DS:DX.
FarAddress ToFar(const void* pointer);
// A near address for a physical address in the first megabyte.
void* FromPhysical(std::uint32_t physical);
std::uint8_t PeekFar(std::uint16_t segment, std::uint16_t offset);

}  // namespace dos

extern "C" {
// Set by the start-up code.
extern std::uint16_t DosPspSegment;
// The far address the timer entry jumps to after the program's routine has run.
extern dos::FarAddress DosChainVector;
// The timer entry's address, for the vector table.
void DosTimerEntry();
// Where the program's memory ends, and where the part of it beyond the image, which DOS does not
// clear, begins and ends (offsets from the program segment).
extern char __memory_end[];
extern char __bss_start[];
extern char __bss_end[];
// Segment limits back to 64 KiB, as real-mode programs after us expect.
void DosLeaveUnrealMode();
// Called by the timer entry on the interrupt's own stack with the program's segments loaded.
void DosTimerInterrupt();
}
