// The x86 port instructions, for the machine and the trace build alike.
#pragma once

#include <cstdint>

namespace dos {

inline std::uint8_t PortIn(std::uint16_t port) {
  std::uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

inline void PortOut(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

}  // namespace dos
