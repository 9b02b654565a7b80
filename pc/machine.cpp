#include "pc/machine.h"

#include <cstddef>

#include "base/cp866.h"

namespace pc {

Machine::Machine(Host& host) : host_(host) {
  vectors_[kTimerVector] = {&Machine::BiosTimerHandler, this};
}

// The BIOS's own timer routine: count the tick in its data area and acknowledge the interrupt.
void Machine::BiosTimerHandler(void* machine) {
  auto& m = *static_cast<Machine*>(machine);
  ++m.bios_tick_count_;
  m.Out(kPicCommandPort, kEndOfInterrupt);
}

bool Machine::TimerDeliverable() const {
  return interrupts_enabled_ && (pic_mask_ & 0x01) == 0 && !timer_in_service_;
}

// Every tick that has fallen due runs now, in order, each with its own nominal time. A real
// PIC keeps only one pending request; here none is lost, so the music never loses time.
void Machine::DeliverDueTicks() {
  while (TimerDeliverable() && TickDueDot(next_tick_) <= now_) {
    timer_in_service_ = true;
    running_tick_ = next_tick_++;
    handler_dots_ = 0;
    interrupts_enabled_ = false;  // the CPU clears IF on entry; IRET restores it
    const Vector v = vectors_[kTimerVector];
    if (v.routine != nullptr) v.routine(v.context);
    interrupts_enabled_ = true;
    running_tick_ = 0;
  }
}

// Not from a tick's handler: it runs at its tick's time however late the host woke for the tick,
// and the main flow catches up after it, so a retrace that follows the tick closely is caught.
void Machine::CatchUpWithWall() {
  if (running_tick_ != 0) return;
  const std::uint64_t wall = host_.WallDot();
  if (wall > now_) AdvanceTo(wall);
}

// Moves the clock forward, stopping at each tick that falls due on the way to deliver it.
void Machine::AdvanceTo(std::uint64_t dot) {
  while (TimerDeliverable() && TickDueDot(next_tick_) <= dot) {
    const std::uint64_t due = TickDueDot(next_tick_);
    if (due > now_) {
      host_.WaitUntil(due);
      now_ = due;
    }
    DeliverDueTicks();
  }
  if (dot > now_) {
    host_.WaitUntil(dot);
    now_ = dot;
  }
}

void Machine::RunUntil(std::uint64_t dot) {
  AdvanceTo(dot);
  DeliverDueTicks();
}

void Machine::Sti() {
  interrupts_enabled_ = true;
  DeliverDueTicks();
}

// The retrace bit can only change with time, so a reader that gets the same answer twice is
// spinning: the clock moves straight to the next change instead.
std::uint8_t Machine::PollInputStatus() {
  std::uint8_t status = InputStatus(now_);
  if (status == last_status_) {
    AdvanceTo(NextRetraceChange(now_));
    DeliverDueTicks();
    status = InputStatus(now_);
  }
  if (status != 0 && last_status_ == 0) host_.RetraceCaught(*this, ++retraces_caught_);
  last_status_ = status;
  return status;
}

// A port access takes one I/O cycle. A tick's handler spends it on the tick's own time line,
// which starts at the tick's nominal time; the main flow's clock is not stopped for it, so the
// frames keep their times however much the music writes. The main flow spends it on its clock,
// without waiting for the wall clock: a real-time host catches up at the next access.
void Machine::PassBusCycle() {
  if (running_tick_ != 0) {
    handler_dots_ += kIoCycleDots;
    return;
  }
  now_ += kIoCycleDots;
}

std::uint8_t Machine::In(std::uint16_t port) {
  PassBusCycle();
  CatchUpWithWall();
  DeliverDueTicks();
  switch (port) {
    case kInputStatusPort:
      return PollInputStatus();
    case kDacDataPort:
      return vga_.dac.Read();
    case kKeyboardDataPort: {
      const std::uint8_t code = keyboard_.Read();
      host_.KeyboardRead(*this, code);
      return code;
    }
    case kPicMaskPort:
      return pic_mask_;
    case kOplAddressPort:
      return opl_timers_.Status(OplTimerSteps());
    default:
      return 0xFF;  // nothing answers on an unused port
  }
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  PassBusCycle();
  switch (port) {
    case kDacReadIndexPort:
      vga_.dac.SetReadIndex(value);
      break;
    case kDacWriteIndexPort:
      vga_.dac.SetWriteIndex(value);
      break;
    case kDacDataPort:
      vga_.dac.Write(value);
      break;
    case kPicCommandPort:
      if (value == kEndOfInterrupt) timer_in_service_ = false;
      break;
    case kPicMaskPort:
      pic_mask_ = value;
      break;
    case kOplAddressPort:
      opl_address_ = value;
      break;
    case kOplDataPort:
      WriteOplData(value);
      break;
    default:
      break;
  }
  CatchUpWithWall();
  DeliverDueTicks();
}

// The chip's timer steps at the access now made, on the main flow's clock or the running
// handler's time line.
std::uint64_t Machine::OplTimerSteps() const {
  const Instant now = running_tick_ != 0 ? Instant{running_tick_, handler_dots_} : DotInstant(now_);
  return now.At<kOplClock, opl2::kTimerClocks>();
}

void Machine::WriteOplData(std::uint8_t value) {
  opl_registers_[opl_address_] = value;
  if (opl_address_ >= 0x02 && opl_address_ <= 0x04)
    opl_timers_.Write(opl_address_, value, OplTimerSteps());
  if (running_tick_ != 0) last_handler_write_ = {running_tick_, handler_dots_};
  const Instant when = running_tick_ != 0 ? last_handler_write_ : BusNow();
  host_.OplWrite(when, running_tick_, opl_address_, value);
}

// The bus carries one access at a time, so a write of the main flow reaches the chip no
// earlier than the last one a handler made, even where the handler's time line ran ahead.
Instant Machine::BusNow() const {
  const Instant now = DotInstant(now_);
  return now < last_handler_write_ ? last_handler_write_ : now;
}

void Machine::BiosSetMode(std::uint8_t mode) {
  vga_.mode = mode;
  vga_.memory.fill(0);  // both modes start with a cleared screen
}

// Converted through a small buffer so that printing allocates nothing.
void Machine::DosPrintString(const std::uint8_t* text) {
  char buffer[256];
  std::size_t used = 0;
  for (const std::uint8_t* p = text; *p != '$'; ++p) {
    if (used + base::kMaxUtf8Bytes > sizeof buffer) {
      host_.ConsoleWrite({buffer, used});
      used = 0;
    }
    used += base::Cp866ToUtf8(*p, buffer + used);
  }
  host_.ConsoleWrite({buffer, used});
}

void Machine::DosExit(std::uint8_t code) {
  exit_code_ = code;
  exited_ = true;
}

}  // namespace pc
