#include "dos/real_mode.h"

namespace dos {

std::uint16_t ProgramSegment() {
  std::uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

std::uint16_t PspSegment() {
  return DosPspSegment;
}

FarAddress ToFar(const void* pointer) {
  const std::uint32_t physical =
      (std::uint32_t{ProgramSegment()} << 4) + reinterpret_cast<std::uintptr_t>(pointer);
  return {static_cast<std::uint16_t>(physical & 15), static_cast<std::uint16_t>(physical >> 4)};
}

// Offsets wrap at 4 GiB, so one below the program's base is reached as well.
void* FromPhysical(std::uint32_t physical) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): memory is reached by its physical address here
  return reinterpret_cast<void*>(physical - (std::uint32_t{ProgramSegment()} << 4));
}

std::uint8_t PeekFar(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%w2), %0"
               : "=q"(value)
               : "r"(segment), "b"(offset)
               : "memory");
  return value;
}

}  // namespace dos
