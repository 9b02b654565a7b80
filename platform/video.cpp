// Video mode, retrace and palette DAC access, at port level.
#include <cstring>

#include "platform/platform.h"

namespace platform {

void SetGraphicsMode(Platform& p) {
  p.machine.BiosSetMode(0x13);
}

void SetTextMode(Platform& p) {
  p.machine.BiosSetMode(0x03);
}

// Waits out any retrace in progress first, so two calls always span a whole frame. The real PC
// holds timer ticks from the first poll until the caller's Sti.
std::uint8_t CatchRetrace(Platform& p) {
  pc::Machine& m = p.machine;
  while (m.In(pc::kInputStatusPort) & pc::kVerticalRetraceBit) {
  }
  while (!(m.In(pc::kInputStatusPort) & pc::kVerticalRetraceBit)) {
  }
  if (p.NextFrame != nullptr) {
    std::memcpy(p.Screen().data(), p.NextFrame->data(), kPixels);
    p.NextFrame = nullptr;
  }
  return m.In(pc::kKeyboardDataPort);
}

std::uint8_t WaitRetrace(Platform& p) {
  const std::uint8_t scan_code = CatchRetrace(p);
  p.machine.Sti();
  return scan_code;
}

// A tick held during the wait that ran before the copy (up to a third of a frame where the
// music loads instruments) would have the top rows drawn from the frame before.
std::uint8_t WaitRetraceAndShow(Platform& p, const Plane& frame) {
  return WaitRetraceAndDraw(p, [&] { std::memcpy(p.Screen().data(), frame.data(), kPixels); });
}

// The palette in one run, interrupts held throughout: a tick run first could have the DAC
// written while the frame is drawn, its top rows in the old colours.
std::uint8_t WaitRetraceAndWritePalette(Platform& p, const Palette& palette) {
  return WaitRetraceAndDraw(p, [&] { WriteDac(p, 0, palette); });
}

void ShowAtNextRetrace(Platform& p, const Plane& frame) {
  p.NextFrame = &frame;
}

void ReadPalette(Platform& p, Palette& buffer) {
  p.machine.Out(pc::kDacReadIndexPort, 0);
  for (std::uint8_t& component : buffer) component = p.machine.In(pc::kDacDataPort);
}

// Components R, G, B from `first_entry` on, in one run with no pause between entries.
void WriteDac(Platform& p, std::uint8_t first_entry, std::span<const std::uint8_t> components) {
  p.machine.Out(pc::kDacWriteIndexPort, first_entry);
  for (const std::uint8_t component : components) p.machine.Out(pc::kDacDataPort, component);
}

// Interrupts are off around each entry so that its three components are written together.
void WritePalette(Platform& p, const Palette& buffer) {
  pc::Machine& m = p.machine;
  m.Out(pc::kDacWriteIndexPort, 0);
  for (int entry = 0; entry < 256; ++entry) {
    m.Cli();
    m.Out(pc::kDacDataPort, buffer[entry * 3]);
    m.Out(pc::kDacDataPort, buffer[entry * 3 + 1]);
    m.Out(pc::kDacDataPort, buffer[entry * 3 + 2]);
    m.Sti();
  }
}

}  // namespace platform
