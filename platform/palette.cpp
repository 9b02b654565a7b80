// Palette conversion, fades and blanking. Every fade of the intro goes through FadePalette.
#include "platform/platform.h"

namespace platform {

// BMP entries are blue, green, red, reserved with 8-bit components; the DAC takes 6 bits.
void ConvertBmpPalette(const std::uint8_t* source_entries, Palette& destination) {
  for (int entry = 0; entry < 256; ++entry) {
    const std::uint8_t* bgr = source_entries + entry * 4;
    destination[entry * 3] = bgr[2] >> 2;
    destination[entry * 3 + 1] = bgr[1] >> 2;
    destination[entry * 3 + 2] = bgr[0] >> 2;
  }
}

// Moves every component one step towards its target. Palette bytes are 0-63, so comparing
// them as signed bytes, as the original does, equals comparing them unsigned.
bool FadeStep(Platform& p) {
  bool changed = false;
  for (std::size_t k = 0; k < p.CurrentPalette.size(); ++k) {
    const auto current = static_cast<std::int8_t>(p.CurrentPalette[k]);
    const auto target = static_cast<std::int8_t>(p.TargetPalette[k]);
    if (current == target) continue;
    p.CurrentPalette[k] += target > current ? 1 : -1;
    changed = true;
  }
  return changed;
}

// Starts from what the DAC really holds, so a fade continues from wherever the last one left.
// The last frame writes an unchanged palette and ends the loop. Each step is worked out before
// the retrace, so that it reaches the DAC as the retrace begins.
// The plane is cleared with the colours, before a tick held through the retrace runs: so
// the display draws none of its rows in the colours that follow the fade.
void FadePalette(Platform& p, Plane* then_clear) {
  ReadPalette(p, p.CurrentPalette);
  bool changed = true;
  while (changed) {
    changed = FadeStep(p);
    WaitRetraceAndDraw(p, [&] {
      WriteDac(p, 0, p.CurrentPalette);
      if (!changed && then_clear != nullptr) ClearPlane(*then_clear);
    });
  }
}

void BlankPalette(Platform& p) {
  p.machine.Out(pc::kDacWriteIndexPort, 0);
  for (int i = 0; i < 768; ++i) p.machine.Out(pc::kDacDataPort, 0);
}

}  // namespace platform
