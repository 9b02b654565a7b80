// What the player page (web/engine.js) calls, in the player's module and the maker's alike: keys,
// the frame due, the figures of the run and of the chip, and room for the glyphs two cells wide,
// which the pages fetch only when words need them.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "data/glyphs.h"
#include "hosts/browser/browser_host.h"
#include "pc/clock.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void vesna_key(int code) {
  if (pc::BrowserHost* host = pc::BrowserHost::Current())
    host->Key(static_cast<std::uint8_t>(code));
}

// The frame due at `seconds` of virtual time.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_take_frame(double seconds) {
  pc::BrowserHost* host = pc::BrowserHost::Current();
  if (host == nullptr || !(seconds >= 0)) return nullptr;
  return host->TakeFrame(static_cast<std::uint64_t>(seconds * pc::kDotClock));
}

// Four numbers: the retrace count and start (in dots) of the frame taken last, and of the
// latest frame made; all 0 outside a run.
EMSCRIPTEN_KEEPALIVE const double* vesna_frame_status() {
  static const pc::BrowserHost::Status none{};
  const pc::BrowserHost* host = pc::BrowserHost::Current();
  return (host != nullptr ? host->status() : none).data();
}

// The chip's rate, for the page's clocks and sound: its samples a second exactly, and in whole
// samples a second as a sound device is told it.
EMSCRIPTEN_KEEPALIVE double vesna_chip_rate() {
  return static_cast<double>(pc::kOplClock) / static_cast<double>(pc::kOplCyclesPerSample);
}
EMSCRIPTEN_KEEPALIVE std::uint32_t vesna_chip_sample_rate() {
  return pc::kOplSampleRate;
}

// Room for the table of glyphs two cells wide (glyphs/wide_glyphs.bin, `size` bytes), which the
// page fills once the words have such a character; kept for the run.
EMSCRIPTEN_KEEPALIVE std::uint8_t* vesna_wide_glyphs(int size) {
  static std::vector<std::uint8_t> table;
  if (size <= 0) return nullptr;
  table.assign(static_cast<std::size_t>(size), 0);
  data::UseWideGlyphs(table);
  return table.data();
}

}  // extern "C"
