// What the program may ask of the machine it runs on: the one interface the emulated PC
// (pc/machine.h) and the real one under DOS (dos/machine.h) both give, each holding itself to it
// where it is declared. A machine may also write the OPL2 itself (WriteOpl), as the real one
// does to skip writes the chip holds already; the platform uses that where it is there.
#pragma once

#include <concepts>
#include <cstdint>

#include "base/pc_ports.h"
#include "pc/vector.h"

namespace pc {

template <class M>
concept AnswersTheProgram = requires(M m, const M seen, std::uint16_t port, std::uint8_t byte,
                                     Vector vector, const std::uint8_t* text,
                                     std::uint64_t cycles) {
  { m.In(port) } -> std::same_as<std::uint8_t>;
  { m.Out(port, byte) } -> std::same_as<void>;
  { seen.GetVector(byte) } -> std::same_as<Vector>;
  { m.SetVector(byte, vector) } -> std::same_as<void>;
  { m.Cli() } -> std::same_as<void>;
  { m.Sti() } -> std::same_as<void>;
  // INT 10h AH = 0, INT 21h AH = 09h and AH = 4Ch.
  { m.BiosSetMode(byte) } -> std::same_as<void>;
  { m.DosPrintString(text) } -> std::same_as<void>;
  { m.DosExit(byte) } -> std::same_as<void>;
  { m.Screen() } -> std::same_as<FrameBuffer&>;
  // A computation's cost in cycles of a 386.
  { m.SpendCycles(cycles) } -> std::same_as<void>;
};

// There is one machine under the program, never a copy of it.
template <class M>
concept ProgramMachine = AnswersTheProgram<M> && !std::copyable<M>;

}  // namespace pc
