// The browser's wall clock is the sound's: the clock of the page's AudioContext, so the virtual
// clock follows what is heard, a little ahead of it so that the samples are there in time. It
// stops while the page is hidden and the context suspended, and sleeping gives the page its turn.
#include <emscripten.h>

#include <algorithm>

#include "pc/clock.h"
#include "pc/hosts/wall_clock.h"

namespace pc {
namespace {

// Frames of the page's clock since it was started, and their rate (see web/player.js).
EM_JS(double, vesna_clock_frames, (), { return Module.vesna.clockFrames(); });
EM_JS(int, vesna_clock_rate, (), { return Module.vesna.clockRate(); });

// How far the virtual clock runs ahead of the sound being heard: 100 ms.
constexpr std::uint64_t kAhead = kDotClock / 10;

}  // namespace

std::uint64_t WallClock::Dot() const {
  const auto frames = static_cast<std::uint64_t>(vesna_clock_frames());
  const auto rate = static_cast<std::uint64_t>(vesna_clock_rate());
  return static_cast<std::uint64_t>((unsigned __int128)frames * kDotClock / rate) + kAhead;
}

void WallClock::SleepTowards(std::uint64_t dot, std::chrono::microseconds longest) const {
  const std::uint64_t now = Dot();
  if (dot <= now) return;
  const std::uint64_t wait_us = (dot - now) * 1'000'000 / kDotClock;
  const auto ms = static_cast<unsigned>(
      std::min<std::uint64_t>(wait_us, static_cast<std::uint64_t>(longest.count())) / 1000);
  emscripten_sleep(ms);
}

}  // namespace pc
