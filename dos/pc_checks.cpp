#include "dos/pc_checks.h"

#include <cstdint>
#include <cstring>

#include "base/pc_ports.h"
#include "dos/decimal.h"
#include "dos/dos_files.h"
#include "dos/port_io.h"
#include "dos/real_mode.h"

namespace dos {
namespace {

// INT 10h AX = 1A00h, the display combination: a VGA BIOS answers with AL = 1Ah and the active
// display in BL, 07h (monochrome) or 08h (colour); an EGA's BIOS does not know the function.
constexpr std::uint16_t kReadDisplayCombination = 0x1A00;
constexpr std::uint8_t kDisplayCombinationKnown = 0x1A;
constexpr std::uint8_t kVgaMonochrome = 0x07;
constexpr std::uint8_t kVgaColour = 0x08;

// The OPL2's timer registers, as an AdLib is looked for: timer 1's count, and the control
// register that starts it (21h), resets both timers' flags (60h) and the interrupt flag (80h).
// The status port then shows bits 7 and 6 for timer 1 run out, 80 us after its start.
constexpr std::uint8_t kTimer1Count = 0x02;
constexpr std::uint8_t kTimerControl = 0x04;
constexpr std::uint8_t kStartTimer1 = 0x21;
constexpr std::uint8_t kMaskTimers = 0x60;
constexpr std::uint8_t kResetInterrupt = 0x80;
constexpr std::uint8_t kTimerFlags = 0xE0;
constexpr std::uint8_t kTimer1Expired = 0xC0;
// A status read takes a microsecond on the bus: the timer's 80 us, with room to spare.
constexpr int kReadsForTimer1 = 200;

constexpr std::uint16_t kBiosDataSegment = 0x40;
constexpr std::uint32_t kPspParagraphs = 16;
constexpr std::uint16_t kBiosTickCount = 0x6C;
constexpr std::uint8_t kTicksToRead = 55;  // three seconds

bool HasVga() {
  std::uint16_t ax = kReadDisplayCombination;
  std::uint16_t bx = 0;
  // The BIOS may use any register but the segment registers.
  asm volatile(
      "pushl %%ebp\n\tpushl %%esi\n\tpushl %%edi\n\tpushl %%ecx\n\tpushl %%edx\n\t"
      "int $0x10\n\t"
      "popl %%edx\n\tpopl %%ecx\n\tpopl %%edi\n\tpopl %%esi\n\tpopl %%ebp"
      : "+a"(ax), "+b"(bx)
      :
      : "memory", "cc");
  const auto display = static_cast<std::uint8_t>(bx);
  return static_cast<std::uint8_t>(ax) == kDisplayCombinationKnown &&
         (display == kVgaMonochrome || display == kVgaColour);
}

void ResetOplTimers() {
  WriteOplPorts(kTimerControl, kMaskTimers);
  WriteOplPorts(kTimerControl, kResetInterrupt);
}

// An OPL2 whose timer 1 runs out as it should.
bool AdlibAnswers() {
  ResetOplTimers();
  const std::uint8_t before = PortIn(pc::kOplAddressPort) & kTimerFlags;
  WriteOplPorts(kTimer1Count, 0xFF);
  WriteOplPorts(kTimerControl, kStartTimer1);
  for (int i = 0; i < kReadsForTimer1; ++i) PortIn(pc::kOplAddressPort);
  const std::uint8_t after = PortIn(pc::kOplAddressPort) & kTimerFlags;
  ResetOplTimers();
  return before == 0 && after == kTimer1Expired;
}

// Gives the message on the screen time to be read before the intro's mode set clears it.
void WaitToBeRead() {
  const std::uint8_t start = PeekFar(kBiosDataSegment, kBiosTickCount);
  while (static_cast<std::uint8_t>(PeekFar(kBiosDataSegment, kBiosTickCount) - start) <
         kTicksToRead) {
  }
}

// INT 21h AH = 4Ah: the program's memory block, which the loader made as large as it could, cut
// to `paragraphs`; where it falls short, the carry flag and the paragraphs there are in BX.
bool KeepMemory(std::uint16_t paragraphs, std::uint16_t& available) {
  std::uint16_t ax = 0x4A00;
  std::uint16_t bx = paragraphs;
  std::uint8_t carry;
  asm volatile(
      "pushw %%es\n\t"
      "movw %w[psp], %%es\n\t"
      "int $0x21\n\t"
      "popw %%es\n\t"
      "setc %[carry]"
      : "+a"(ax), "+b"(bx), [carry] "=qm"(carry)
      : [psp] "r"(PspSegment())
      : "memory", "cc");
  available = bx;
  return carry == 0;
}

void PutKib(char*& at, std::uint32_t paragraphs) {
  at = PutDecimal(at, paragraphs / 64);
}

void PutText(char*& at, const char* text) {
  while (*text != 0) *at++ = *text++;
}

[[noreturn]] void EndWith(std::uint8_t error_level) {
  DosLeaveUnrealMode();
  asm volatile("int $0x21" : : "a"(std::uint16_t{0x4C00} | error_level) : "memory");
  __builtin_unreachable();
}

}  // namespace

void CheckThePc() {
  if (!HasVga()) {
    PrintText("vesna needs a VGA.\r\n");
    EndWith(1);
  }
  // The PSP's 256 bytes, then the image and the memory beyond it, rounded up to kibibytes.
  const auto end = reinterpret_cast<std::uintptr_t>(__memory_end);
  const auto needed = static_cast<std::uint16_t>((kPspParagraphs + (end + 15) / 16 + 63) / 64 * 64);
  std::uint16_t available = 0;
  if (!KeepMemory(needed, available)) {
    char message[96];
    char* at = message;
    PutText(at, "vesna needs ");
    PutKib(at, needed);
    PutText(at, " KiB of conventional memory and has ");
    PutKib(at, available);
    PutText(at, " KiB.\r\n");
    *at = 0;
    PrintText(message);
    EndWith(1);
  }
  // The two ends are the linker's symbols, not one array: their distance is taken as addresses.
  std::memset(
      __bss_start, 0,
      reinterpret_cast<std::uintptr_t>(__bss_end) - reinterpret_cast<std::uintptr_t>(__bss_start));
  if (!AdlibAnswers()) {
    PrintMessage("No AdLib answers at port 388h: vesna plays without its music.\r\n");
    WaitToBeRead();
  }
}

}  // namespace dos
