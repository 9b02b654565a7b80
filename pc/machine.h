// The emulated PC: I/O ports, the interrupt vector table and flag, the 8259 and 8253 as the
// BIOS leaves them, the VGA card, the keyboard controller, the OPL2's register file and timers, and
// the BIOS video and DOS services the intro calls. It runs on an integer virtual clock of VGA dots.
#pragma once

#include <array>
#include <cstdint>

#include "base/pc_ports.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/opl2/timers.h"
#include "pc/program_machine.h"
#include "pc/vector.h"
#include "pc/vga.h"

namespace pc {

// The processor under this machine is the host's, and many guess that a load depends on an
// earlier store whose address agrees with it in the low 12 bits, stalling when the guess is wrong.
inline constexpr bool kStoresAliasModulo4K = true;

class Machine {
 public:
  explicit Machine(Host& host);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // --- what the program sees ---
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  Vector GetVector(std::uint8_t number) const { return vectors_[number]; }
  void SetVector(std::uint8_t number, Vector vector) { vectors_[number] = vector; }
  void Cli() { interrupts_enabled_ = false; }
  void Sti();
  // INT 10h with AH = 0: set the video mode in AL (13h or 03h).
  void BiosSetMode(std::uint8_t mode);
  // INT 21h AH = 09h: print the text at `text` up to the first "$" (code page 866).
  void DosPrintString(const std::uint8_t* text);
  // INT 21h AH = 4Ch: end the program with `code`.
  void DosExit(std::uint8_t code);
  FrameBuffer& Screen() { return vga_.memory; }
  // The emulated PC computes in no time; where the intro's timing rests on a computation's
  // cost, the clock is moved on by `cycles` of a 386, the timer ticking (and the music playing)
  // on the way.
  void SpendCycles(std::uint64_t cycles) { RunUntil(now_ + CpuCyclesToDots(cycles)); }

  // --- what the host sees ---
  const Vga& vga() const { return vga_; }
  KeyboardController& keyboard() { return keyboard_; }
  const std::array<std::uint8_t, 256>& opl_registers() const { return opl_registers_; }
  std::uint64_t now() const { return now_; }
  // The instant the main flow's next OPL2 write would carry: now, or the last write a tick's
  // handler made when its time line has run past now. Recordings end here.
  Instant BusNow() const;
  std::uint64_t bios_tick_count() const { return bios_tick_count_; }
  bool interrupts_enabled() const { return interrupts_enabled_; }
  bool exited() const { return exited_; }
  std::uint8_t exit_code() const { return exit_code_; }
  // Lets time pass with nothing polled, as a program busy elsewhere would.
  void RunUntil(std::uint64_t dot);

 private:
  static void BiosTimerHandler(void* machine);
  void DeliverDueTicks();
  bool TimerDeliverable() const;
  void AdvanceTo(std::uint64_t dot);
  void PassBusCycle();
  void CatchUpWithWall();
  std::uint8_t PollInputStatus();
  void WriteOplData(std::uint8_t value);
  std::uint64_t OplTimerSteps() const;

  Host& host_;
  std::uint64_t now_ = 0;  // dots since power-on
  std::array<Vector, 256> vectors_{};
  bool interrupts_enabled_ = true;
  std::uint8_t pic_mask_ = kBiosPicMask;
  bool timer_in_service_ = false;
  std::uint64_t next_tick_ = 1;     // the next PIT tick to deliver
  std::uint64_t running_tick_ = 0;  // the tick whose handler runs now, 0 outside
  std::uint64_t handler_dots_ = 0;  // bus time the running handler has spent
  Instant last_handler_write_{};
  std::uint32_t bios_tick_count_ = 0;
  Vga vga_;
  std::uint8_t last_status_ = 0xFF;  // last answer of 3DAh: a repeat means the reader spins
  std::uint64_t retraces_caught_ = 0;
  KeyboardController keyboard_;
  std::uint8_t opl_address_ = 0;
  std::array<std::uint8_t, 256> opl_registers_{};
  opl2::Timers opl_timers_;
  bool exited_ = false;
  std::uint8_t exit_code_ = 0;
};

static_assert(ProgramMachine<Machine>);

}  // namespace pc
