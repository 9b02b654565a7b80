#include "dos/machine.h"

#include "dos/escape_hold.h"
#include "dos/opl_registers.h"
#include "dos/port_io.h"
#include "dos/real_mode.h"
#ifdef VESNA_DOS_TRACE
#include "dos/trace.h"
#endif

namespace pc {
namespace {

constexpr std::uint32_t kFrameBufferPhysical = 0xA0000;
// The timer's rate and the processor the intro's costs are counted for, as pc/clock.h has them
// (which a 386 build cannot include: its conversions use 128-bit arithmetic).
constexpr double kTicksPerSecond = 1'193'182.0 / 65'536.0;
constexpr double kCpuClock = 25'000'000.0;
// The interrupt controller's operation command word 3 that has the next read of its command
// port give the requests waiting (the register the BIOS leaves selected), and IRQ 0's bit there.
constexpr std::uint8_t kPicReadRequests = 0x0A;
constexpr std::uint8_t kTimerRequest = 0x01;
// INT 10h AH = 12h, BL = 31h: whether a mode set loads the DAC (AL = 0) or leaves it (AL = 1).
constexpr std::uint16_t kPaletteLoadingOn = 0x1200;
constexpr std::uint16_t kPaletteLoadingOff = 0x1201;
constexpr std::uint16_t kPaletteLoadingChoice = 0x31;
constexpr std::uint8_t kTextMode = 0x03;
constexpr std::uint8_t kKeyboardIrqBit = 0x02;
constexpr std::uint16_t kBiosDataSegment = 0x40;
constexpr std::uint16_t kBiosTickCount = 0x6C;
constexpr std::uint8_t kTicksForRelease = 19;  // a second
// Frames of 14 ms the display is given to take up a new mode.
constexpr int kRetracesToSettle = 8;

// Counted by the timer entry; the mark is taken at every read of the keyboard.
volatile std::uint32_t timer_ticks = 0;
std::uint32_t ticks_at_key_read = 0;
// Retraces the polls of the input status have seen begin.
std::uint32_t retraces_seen = 0;
bool in_retrace = true;   // so that a first poll inside a retrace does not count as its start
bool ticks_held = false;  // since a poll of the input status disabled interrupts
dos::EscapeHold escape_hold;
dos::OplRegisters opl_registers;

using dos::PortIn;
using dos::PortOut;

// The keyboard as the program reads it; the trace build's keys from its list are not held,
// as vesna --headless holds none.
std::uint8_t ReadKeyboard(Machine& m) {
#ifdef VESNA_DOS_TRACE
  const bool held = dos::trace::KeysInTime() && escape_hold.Holding(retraces_seen, timer_ticks);
#else
  const bool held = escape_hold.Holding(retraces_seen, timer_ticks);
#endif
  if (held) return dos::EscapeHold::kEscape;
  std::uint8_t code = PortIn(kKeyboardDataPort);
#ifdef VESNA_DOS_TRACE
  code = dos::trace::AfterIn(m, kKeyboardDataPort, code);
#else
  (void)m;
#endif
  escape_hold.Read(code, retraces_seen, timer_ticks);
  return code;
}

// The program's timer routine; DosTimerInterrupt runs it.
Vector timer_routine;

// A routine that was in the vector table: the timer entry continues into it.
void ContinueInto(void* far_address) {
  const auto packed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(far_address));
  DosChainVector = {static_cast<std::uint16_t>(packed), static_cast<std::uint16_t>(packed >> 16)};
}

Vector FromFar(dos::FarAddress far) {
  const std::uint32_t packed = (std::uint32_t{far.segment} << 16) | far.offset;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a far address kept in a pointer, never followed
  return {&ContinueInto, reinterpret_cast<void*>(static_cast<std::uintptr_t>(packed))};
}

dos::FarAddress ReadVector(std::uint8_t number) {
  std::uint16_t segment;
  std::uint16_t offset;
  asm volatile(
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "movw %%es, %0\n\t"
      "popw %%es"
      : "=r"(segment), "=b"(offset)
      : "a"(std::uint16_t{0x3500} | number)
      : "memory");
  return {offset, segment};
}

void WriteVector(std::uint8_t number, dos::FarAddress far) {
  asm volatile(
      "pushw %%ds\n\t"
      "movw %w1, %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "a"(std::uint16_t{0x2500} | number), "r"(far.segment), "d"(far.offset)
      : "memory");
}

// Escape held as the intro ends repeats, and every repeat would reach the DOS prompt. With the
// keyboard's interrupt masked the codes stay with the keyboard controller, whose port keeps the
// last one read: they are read here until it is no longer Escape's make code (a second at most).
void AwaitEscapeRelease() {
  const std::uint8_t mask = PortIn(kPicMaskPort);
  PortOut(kPicMaskPort, mask | kKeyboardIrqBit);
  const std::uint8_t start = dos::PeekFar(kBiosDataSegment, kBiosTickCount);
  while (PortIn(kKeyboardDataPort) == dos::EscapeHold::kEscape &&
         static_cast<std::uint8_t>(dos::PeekFar(kBiosDataSegment, kBiosTickCount) - start) <
             kTicksForRelease) {
  }
  PortOut(kPicMaskPort, mask);
}

// The Escape that ended the intro reached the BIOS as soon as the keyboard's interrupt was
// unmasked again; left in its buffer, DOS would read it at the prompt.
void EmptyBiosKeyboardBuffer() {
  asm volatile(
      "pushal\n"
      "1:\n\t"
      "movb $0x01, %%ah\n\t"
      "int $0x16\n\t"
      "jz 2f\n\t"
      "movb $0x00, %%ah\n\t"
      "int $0x16\n\t"
      "jmp 1b\n"
      "2:\n\t"
      "popal"
      :
      :
      : "memory", "cc");
}

// BIOS routines may use any register; only the segment registers are theirs to keep.
void CallVideoBios(std::uint16_t ax, std::uint16_t bx = 0) {
  asm volatile("pushal\n\tint $0x10\n\tpopal" : : "a"(ax), "b"(bx) : "memory");
}

void WaitRetraces(int count) {
  for (int i = 0; i < count; ++i) {
    while (PortIn(kInputStatusPort) & kVerticalRetraceBit) {
    }
    while (!(PortIn(kInputStatusPort) & kVerticalRetraceBit)) {
    }
  }
}

}  // namespace

Machine::Machine() : screen_(static_cast<FrameBuffer*>(dos::FromPhysical(kFrameBufferPhysical))) {
#ifdef VESNA_DOS_TRACE
  dos::trace::Start();
#endif
}

// The retrace bit is set for two lines, 64 us, and a timer tick that writes the OPL2 takes longer:
// a tick falling just before a retrace would have the poll miss it and wait a whole frame. So
// from the first poll of the input status until the platform lets them run again (once the
// retrace has begun, the key has been read and the frame to show has been copied), interrupts
// wait; a tick due meanwhile runs then, at most a frame late, none lost.
std::uint8_t Machine::In(std::uint16_t port) {
  if (port == kKeyboardDataPort) {
    std::uint8_t code = ReadKeyboard(*this);
#ifdef VESNA_DOS_TRACE
    dos::trace::KeyRead(*this, code);
#endif
    ticks_at_key_read = timer_ticks;
    return code;
  }
  if (port == kInputStatusPort) {
    asm volatile("cli" ::: "memory");
    ticks_held = true;
  }
  std::uint8_t value = PortIn(port);
  if (port == kInputStatusPort) {
    const bool retrace = (value & kVerticalRetraceBit) != 0;
    if (retrace && !in_retrace) ++retraces_seen;
    in_retrace = retrace;
  }
#ifdef VESNA_DOS_TRACE
  value = dos::trace::AfterIn(*this, port, value);
#endif
  return value;
}

// A tick held through the wait for the retrace is to run as soon as interrupts are enabled
// again. Some processors take an interrupt that came while they were disabled only when they
// next stop to look (DOSBox's dynamic core, which its default core=auto runs once the program
// has been in protected mode for its segment limits); where a frame leaves interrupts enabled
// for a moment only, between waits, the tick would wait on and the music stop for a second. So
// a tick still pending is let in by halting: the interrupt ends the halt at once.
void Machine::Sti() {
  asm volatile("sti" ::: "memory");
  if (!ticks_held) return;
  ticks_held = false;
  asm volatile("cli" ::: "memory");
  PortOut(kPicCommandPort, kPicReadRequests);
  if (PortIn(kPicCommandPort) & kTimerRequest) {
    // The instruction after sti runs before any interrupt, so the tick cannot slip in before
    // the halt and leave it waiting for the next one.
    asm volatile("sti\n\thlt" ::: "memory");
  } else {
    asm volatile("sti" ::: "memory");
  }
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  PortOut(port, value);
}

// The delays go straight to the ports rather than through In(): at 8,000 cycles the calls cost
// the tunnel and the hearts a frame and a half a second. The register log of the trace build
// holds every write the program makes, sent or not.
void Machine::WriteOpl(std::uint8_t reg, std::uint8_t value) {
#ifdef VESNA_DOS_TRACE
  dos::trace::OplWritten(reg, value);
#endif
  if (opl_registers.Unchanged(reg, value)) return;
  dos::WriteOplPorts(reg, value);
}

Vector Machine::GetVector(std::uint8_t number) const {
  return FromFar(ReadVector(number));
}

void Machine::SetVector(std::uint8_t number, Vector vector) {
  if (vector.routine == &ContinueInto) {
    const auto packed =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(vector.context));
    WriteVector(number,
                {static_cast<std::uint16_t>(packed), static_cast<std::uint16_t>(packed >> 16)});
    return;
  }
  DosChainVector = ReadVector(number);
  timer_routine = vector;
  WriteVector(number, {static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(&DosTimerEntry)),
                       dos::ProgramSegment()});
}

// A mode set loads the new mode's colours and lays video memory out anew while the display may
// go on drawing a few frames in the old mode's shape (DOSBox does): the picture in the text
// colours, then the text memory as pixels. So the colours go black at a retrace, the first set
// leaves them black, and once the display has settled a second set loads the text colours.
void Machine::BiosSetMode(std::uint8_t mode) {
  if (mode != kTextMode) {
    CallVideoBios(mode);
    return;
  }
  WaitRetraces(1);
  PortOut(kDacWriteIndexPort, 0);
  for (int i = 0; i < 768; ++i) PortOut(kDacDataPort, 0);
  CallVideoBios(kPaletteLoadingOff, kPaletteLoadingChoice);
  CallVideoBios(mode);
  WaitRetraces(kRetracesToSettle);
  CallVideoBios(kPaletteLoadingOn, kPaletteLoadingChoice);
  CallVideoBios(mode);
}

void Machine::DosPrintString(const std::uint8_t* text) {
  const dos::FarAddress far = dos::ToFar(text);
  asm volatile(
      "pushal\n\t"
      "pushw %%ds\n\t"
      "movw %w1, %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds\n\t"
      "popal"
      :
      : "a"(std::uint16_t{0x0900}), "r"(far.segment), "d"(far.offset)
      : "memory");
}

// What a computation cost the 386 the intro was made for, counted from the last read of the
// keyboard, where the frame loop left off: this processor's own time since counts towards it,
// and the rest is waited out with the timer ticking (and the music playing) meanwhile. The read
// fell anywhere within a tick, so one tick more is waited than the cost spans.
void Machine::SpendCycles(std::uint64_t cycles) {
  const double seconds = static_cast<double>(static_cast<std::uint32_t>(cycles)) / kCpuClock;
  const std::uint32_t ticks = static_cast<std::uint32_t>(seconds * kTicksPerSecond) + 2;
  while (timer_ticks - ticks_at_key_read < ticks) asm volatile("hlt");
}

void Machine::DosExit(std::uint8_t code) {
  AwaitEscapeRelease();
  EmptyBiosKeyboardBuffer();
#ifdef VESNA_DOS_TRACE
  code = dos::trace::Finish(code);
#endif
  DosLeaveUnrealMode();
  asm volatile("int $0x21" : : "a"(std::uint16_t{0x4C00} | code) : "memory");
  __builtin_unreachable();
}

}  // namespace pc

extern "C" void DosTimerInterrupt() {
  pc::timer_ticks = pc::timer_ticks + 1;
#ifdef VESNA_DOS_TRACE
  dos::trace::TickStarts();
#endif
  pc::timer_routine.routine(pc::timer_routine.context);
#ifdef VESNA_DOS_TRACE
  dos::trace::TickEnds();
#endif
}
