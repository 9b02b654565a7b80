// VESNA.EXE: the intro on the PC it was made for.
#include <cstdint>
#include <new>

#include "dos/pc_checks.h"
#include "driver/intro.h"

namespace {

// The intro's state lies beyond the first 64 KiB, where only addresses held in a register reach.
[[gnu::section(".far_state")]] alignas(driver::Intro) std::uint8_t
    intro_storage[sizeof(driver::Intro)];

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  dos::CheckThePc();
  static pc::Machine machine;
  void* place = intro_storage;
  asm("" : "+r"(place));  // so the compiler forgets the address and keeps it in a register
  auto* intro = new (place) driver::Intro(machine);
  driver::RunIntro(*intro);
  __builtin_unreachable();
}
