// The real PC under DOS, behind the same interface as the emulated one: port access through
// the in and out instructions, the interrupt vectors through DOS, the BIOS video and DOS
// console services through their interrupts, and the frame buffer at A000h. The program runs
// in one segment whose data reaches past 64 KiB through 32-bit offsets ("unreal" mode).
#pragma once

#include <cstdint>

#include "base/pc_ports.h"
#include "pc/program_machine.h"
#include "pc/vector.h"

namespace pc {

// A 386 makes no guesses about loads and stores: buffers a multiple of 4 KiB apart cost nothing.
inline constexpr bool kStoresAliasModulo4K = false;

class Machine {
 public:
  Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  // Writes `value` to the OPL2's register `reg` with the delays the chip needs; a write that
  // changes nothing the chip holds is not sent.
  void WriteOpl(std::uint8_t reg, std::uint8_t value);
  // A routine that was in the vector table comes back as a far address, kept in `context`,
  // that the timer entry jumps to once `routine` has been called. Only the timer vector takes
  // a routine of the program; any vector takes back a far address.
  Vector GetVector(std::uint8_t number) const;
  void SetVector(std::uint8_t number, Vector vector);
  void Cli() { asm volatile("cli" ::: "memory"); }
  void Sti();
  void BiosSetMode(std::uint8_t mode);
  void DosPrintString(const std::uint8_t* text);
  [[noreturn]] void DosExit(std::uint8_t code);
  FrameBuffer& Screen() { return *screen_; }
  // Lets `cycles` of the 386 at 25 MHz pass since the program last read the keyboard.
  void SpendCycles(std::uint64_t cycles);

 private:
  FrameBuffer* screen_;
};

static_assert(ProgramMachine<Machine>);

}  // namespace pc
