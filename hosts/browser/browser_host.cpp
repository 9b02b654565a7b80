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

// What the page's script calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vesna_key(int code) {
  if (pc::current != nullptr) pc::current->Key(static_cast<std::uint8_t>(code));
}

// The frame due at `seconds` of virtual time.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_take_frame(double seconds) {
  if (pc::current == nullptr || !(seconds >= 0)) return nullptr;
  return pc::current->TakeFrame(static_cast<std::uint64_t>(seconds * pc::kDotClock));
}

// Four numbers: the retrace count and start (in dots) of the frame taken last, and of the
// latest frame made; all 0 outside a run.
EMSCRIPTEN_KEEPALIVE const double* vesna_frame_status() {
  static const pc::BrowserHost::Status none{};
  return (pc::current != nullptr ? pc::current->status() : none).data();
}

// The chip's rate, for the page's clocks and sound: its samples a second exactly, and in whole
// samples a second as a sound device is told it.
EMSCRIPTEN_KEEPALIVE double vesna_chip_rate() {
  return static_cast<double>(pc::kOplClock) / static_cast<double>(pc::kOplCyclesPerSample);
}
EMSCRIPTEN_KEEPALIVE std::uint32_t vesna_chip_sample_rate() {
  return pc::kOplSampleRate;
}

}  // extern "C"
