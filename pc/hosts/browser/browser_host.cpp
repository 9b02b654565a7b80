#include "pc/hosts/browser/browser_host.h"

#include <emscripten.h>

#include <algorithm>

#include "pc/hosts/window.h"
#include "pc/machine.h"

namespace pc {
namespace {

BrowserHost* current = nullptr;  // the page runs one intro at a time

// However far behind the clock is, the page gets its turn this often to draw and take input.
constexpr double kLongestTurnMs = 20;

EM_JS(void, vesna_run_ended, (), { Module.vesna.ended(); });

}  // namespace

std::unique_ptr<RealTimeHost> OpenWindowHost(const SessionOptions& session,
                                             const WindowOptions& options, std::string& error,
                                             std::string& warning) {
  auto host = std::make_unique<BrowserHost>();
  if (!host->Open(session, error)) return nullptr;
  host->StartClock(options.mute, options.volume_tenths, warning);
  return host;
}

BrowserHost::BrowserHost() {
  current = this;
}

BrowserHost::~BrowserHost() {
  current = nullptr;
  vesna_run_ended();
}

// Keys arrive at the retrace start, as from the keyboard; the frame is kept for the page.
void BrowserHost::RetraceCaught(Machine& m, std::uint64_t count) {
  for (const std::uint8_t code : pending_keys_) m.keyboard().Send(code);
  pending_keys_.clear();
  Session::RetraceCaught(m, count);
  std::copy_n(m.vga().memory.begin(), screen_.size(), screen_.begin());
  dac_ = m.vga().dac.Entries();
  graphics_ = m.vga().mode == 0x13;
  fresh_ = true;
  if (emscripten_get_now() - last_yield_ms_ > kLongestTurnMs) {
    emscripten_sleep(0);
    last_yield_ms_ = emscripten_get_now();
  }
}

const std::uint8_t* BrowserHost::TakeFrame() {
  if (!fresh_) return nullptr;
  fresh_ = false;
  for (int i = 0; i < kScreenBytes; ++i) {
    const int colour = graphics_ ? screen_[i] : -1;
    for (int c = 0; c < 3; ++c) rgba_[i * 4 + c] = colour < 0 ? 0 : Scale6To8(dac_[colour * 3 + c]);
    rgba_[i * 4 + 3] = 255;
  }
  return rgba_.data();
}

}  // namespace pc

// What the page's script calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vesna_key(int code) {
  if (pc::current != nullptr) pc::current->Key(static_cast<std::uint8_t>(code));
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* vesna_take_frame() {
  return pc::current != nullptr ? pc::current->TakeFrame() : nullptr;
}

}  // extern "C"
