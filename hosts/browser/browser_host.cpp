#include "hosts/browser/browser_host.h"

#include <emscripten.h>

#include <algorithm>

#include "hosts/frame_pixels.h"
#include "hosts/window.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace pc {
namespace {

BrowserHost* current = nullptr;  // the page runs one intro at a time

// However far behind the clock is, the page gets its turn this often to draw and take input.
constexpr double kLongestTurnMs = 20;
// How far behind the wall the flow may catch up frame by frame, so that the scenes keep their
// times through a moment's hold-up (a busy machine): a quarter of a second. A flow further
// behind cannot keep up at all, and jumps to the wall as the window host's does.
constexpr std::uint64_t kLongestCatchUp = 18 * kDotsPerFrame;

EM_JS(void, vesna_run_ended, (), { Module.vesna.ended(); });

}  // namespace

std::unique_ptr<RealTimeHost> OpenWindowHost(const RunOptions& run, const WindowOptions& options,
                                             std::string& error, std::string& warning) {
  auto host = std::make_unique<BrowserHost>();
  if (!host->Open(run, error)) return nullptr;
  host->StartClock(options.mute, options.volume_tenths, warning);
  return host;
}

// The page shows what goes wrong itself.
bool ShowMessageBox(const std::string&, const std::string&) {
  return false;
}

BrowserHost* BrowserHost::Current() {
  return current;
}

BrowserHost::BrowserHost() {
  current = this;
}

BrowserHost::~BrowserHost() {
  current = nullptr;
  vesna_run_ended();
}

void BrowserHost::Show(const Machine& m, std::uint64_t count) {
  Frame& frame = frames_[count % kKeptFrames];
  std::copy_n(m.vga().memory.begin(), frame.screen.size(), frame.screen.begin());
  frame.dac = m.vga().dac.Entries();
  frame.graphics = m.vga().mode == 0x13;
  frame.retrace = count;
  frame.dot = m.now() - m.now() % kDotsPerFrame;
  last_retrace_dot_ = frame.dot;
  status_[kLatestRetrace] = static_cast<double>(count);
  status_[kLatestDot] = static_cast<double>(frame.dot);
  if (emscripten_get_now() - last_yield_ms_ > kLongestTurnMs) {
    emscripten_sleep(0);
    last_yield_ms_ = emscripten_get_now();
  }
}

std::uint64_t BrowserHost::Paced(std::uint64_t wall) const {
  const std::uint64_t next = last_retrace_dot_ + kDotsPerFrame;
  if (last_retrace_dot_ == 0 || wall < next || wall - next > kLongestCatchUp) return wall;
  return next - 1;  // just before it, so the flow sees the retrace begin
}

const std::uint8_t* BrowserHost::TakeFrame(std::uint64_t dot) {
  const Frame* due = nullptr;
  for (const Frame& frame : frames_) {
    if (frame.retrace != 0 && frame.dot <= dot && (due == nullptr || frame.retrace > due->retrace))
      due = &frame;
  }
  if (due == nullptr || due->retrace == shown_) return nullptr;
  shown_ = due->retrace;
  status_[kShownRetrace] = static_cast<double>(due->retrace);
  status_[kShownDot] = static_cast<double>(due->dot);
  FramePixels(due->screen, DacColours(due->dac, kRgbaBytes), due->graphics, rgba_);
  return reinterpret_cast<const std::uint8_t*>(rgba_.data());
}

}  // namespace pc
