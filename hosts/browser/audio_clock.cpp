// The browser's wall clock is the sound's: the page's script gives the time of the sound being
// heard, between the steps in which the browser moves it interpolated on the page's own clock,
// or the page's clock alone while no sound plays (web/engine.js). The virtual clock runs a little
// ahead of it so that the samples are there in time; the page shows each frame when its moment
// is heard. The page stands it still while the page is hidden (the pause is the page's own, at
// the clock's source), and sleeping gives the page its turn.
#include <emscripten.h>

#include <algorithm>

#include "hosts/wall_clock.h"
#include "pc/clock.h"

namespace pc {
namespace {

// Microseconds of the page's clock since the run started.
EM_JS(double, vesna_clock_us, (), { return Module.vesna.clockMicroseconds(); });

// How far the virtual clock runs ahead of the sound being heard.
constexpr std::chrono::milliseconds kAhead{100};
// The page's events run while the flow sleeps, so it may sleep as long as the wait; this
// bounds the sleep for a clock that jumps (a pause ending).
constexpr std::uint64_t kLongestSleepUs = 50'000;

}  // namespace

std::chrono::nanoseconds WallClock::Elapsed() const {
  const auto us = static_cast<std::int64_t>(std::max(0.0, vesna_clock_us()));
  return std::chrono::microseconds(us) + kAhead;
}

void WallClock::SleepTowards(std::uint64_t dot, std::chrono::microseconds) const {
  const std::uint64_t now = Dot();
  if (dot <= now) return;
  const std::uint64_t wait_us = std::min((dot - now) * 1'000'000 / kDotClock, kLongestSleepUs);
  emscripten_sleep(static_cast<unsigned>((wait_us + 999) / 1000));  // wakes just after
}

}  // namespace pc
