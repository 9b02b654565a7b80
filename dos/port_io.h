// The x86 port instructions, for the machine and the trace build alike, and the OPL2's write.
#pragma once

#include <cstdint>

#include "base/pc_ports.h"

namespace dos {

inline std::uint8_t PortIn(std::uint16_t port) {
  std::uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

inline void PortOut(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

// An OPL2 register write with the delays the chip needs: reads of the status port, three after
// the register number and eleven after the value, as the platform's writes to the emulated chip
// make them.
inline void WriteOplPorts(std::uint8_t reg, std::uint8_t value) {
  PortOut(pc::kOplAddressPort, reg);
  for (int i = 0; i < 3; ++i) PortIn(pc::kOplAddressPort);
  PortOut(pc::kOplDataPort, value);
  for (int i = 0; i < 11; ++i) PortIn(pc::kOplAddressPort);
}

}  // namespace dos
